// Loads the analytics client and hands its top object to the plugin document.
.import "AmplitudeClient.js" as Client

function getAmplitude() {
    return Client.amplitude
}
