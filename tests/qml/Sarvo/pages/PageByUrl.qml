import Sarvo 4.0

AppPage {
    property string tag: title
}
