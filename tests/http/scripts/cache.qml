import QtQml
import Sarvo 4.0

// Two requests for a cacheable resource, under the options named by the query of baseUrl's
// fragment: "off" switches the cache off before the first request, "late" after it.
QtObject {
    property string mode: baseUrl.split("#")[1] || ""
    property string base: baseUrl.split("#")[0]

    Component.onCompleted: {
        if (mode === "off")
            HttpRequest.config({ cache: false })
        HttpRequest.get(base + "/cached", function(err, first) {
            if (mode === "late")
                HttpRequest.config({ cache: false })
            HttpRequest.get(base + "/cached").cacheLoad(HttpCacheControl.PreferCache)
                .end(function(err2, second) {
                    console.log("RESULT first=" + first.fromCache + " second=" + second.fromCache
                                + " hits=" + second.body.hits)
                    Qt.exit(0)
                })
        })
    }
}
