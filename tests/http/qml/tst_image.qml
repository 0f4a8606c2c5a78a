import QtQml
import QtTest
import Sarvo 4.0

// The image reader, and images as multipart file parts.
TestCase {
    name: "Image"

    function init() {
        server.clear()
    }

    // The size of an encoded image, read back through a second reader.
    function encodedSize(image) {
        return HttpImageUtils.createReader(image.toJSON()).size()
    }

    function test_sizeAndFileSize() {
        var image = HttpImageUtils.createReader(fixtures.pngPath)
        compare(image.size(), { width: 400, height: 200 })
        verify(image.fileSize() > 0)
        var fromUrl = HttpImageUtils.createReader("file://" + fixtures.pngPath)
        compare(fromUrl.size(), { width: 400, height: 200 })
    }

    function test_scaledSize_data() {
        return [
            { tag: "fit", mode: 1, size: { width: 100, height: 50 } },
            { tag: "ignore ratio", mode: 0, size: { width: 100, height: 100 } },
            { tag: "cover", mode: 2, size: { width: 200, height: 100 } },
            { tag: "no mode", mode: undefined, size: { width: 100, height: 100 } },
            { tag: "not a number", mode: "1", size: { width: 100, height: 100 } },
            { tag: "invalid", mode: 3, size: { width: 100, height: 100 },
              warning: "Invalid scale mode" },
        ]
    }

    function test_scaledSize(row) {
        var image = HttpImageUtils.createReader(fixtures.pngPath)
        if (row.warning)
            ignoreWarning(row.warning)
        var returned = row.mode === undefined ? image.setScaledSize(100, 100)
                                              : image.setScaledSize(100, 100, row.mode)
        verify(returned === image)
        image.read()
        compare(encodedSize(image), row.size)
    }

    function test_clipRect() {
        var image = HttpImageUtils.createReader(fixtures.pngPath)
        image.setClipRect(10, 10, 30, 20).setAutoTransform(true).read()
        compare(encodedSize(image), { width: 30, height: 20 })
        var scaled = HttpImageUtils.createReader(fixtures.pngPath)
        scaled.setScaledClipRect(0, 0, 40, 40).read()
        compare(encodedSize(scaled), { width: 40, height: 40 })
    }

    function test_dataUri() {
        var image = HttpImageUtils.createReader(fixtures.pngDataUri)
        compare(image.fileSize(), fixtures.pngByteCount)
        compare(image.size(), { width: 8, height: 4 })
        compare(image.toJSON(), "data:;base64,", "nothing before read()")
        image.read()
        verify(image.toJSON().indexOf("data:image/png;base64,iVBORw0KGgo") === 0)
    }

    function test_transcode() {
        var image = HttpImageUtils.createReader(fixtures.pngPath)
        image.read({ transcode: { format: "jpg", quality: 80 } })
        // JPEG data starts with FF D8 FF, which is /9j/ in Base64.
        verify(image.toJSON().indexOf("data:image/jpg;base64,/9j/") === 0,
               image.toJSON().substr(0, 40))
    }

    function test_unreadable_data() {
        return [
            { tag: "missing file", path: "/nonexistent/image.png" },
            { tag: "web url", path: "http://127.0.0.1:1/x.png" },
            { tag: "broken data uri", path: "data:image/png;base64,!!!!" },
        ]
    }

    function test_unreadable(row) {
        var image = HttpImageUtils.createReader(row.path)
        compare(image.size(), { width: -1, height: -1 })
        ignoreWarning(/^Error reading image: /)
        image.read()
        compare(image.toJSON(), "data:;base64,")
    }

    function test_jsonBodyCarriesDataUri() {
        var image = HttpImageUtils.createReader(fixtures.pngDataUri).read()
        var done = false
        HttpRequest.post(server.url("/echo"), { picture: image }, function() { done = true })
        tryVerify(function() { return done }, 5000)
        compare(JSON.parse(server.lastRequest().body).picture, image.toJSON())
    }

    function test_attachImage() {
        var image = HttpImageUtils.createReader(fixtures.pngPath).setScaledSize(4, 2).read()
        var result = { done: false }
        HttpRequest.post(server.url("/echo")).field("caption", "a picture")
            .attach("photo", image, "a.png")
            .end(function(err, res) { result.err = err; result.done = true })
        tryVerify(function() { return result.done }, 5000)
        compare(result.err, undefined)
        var body = server.lastRequest().body
        verify(body.indexOf('Content-Disposition: form-data; name="photo"; filename="a.png"') >= 0,
               body)
        verify(body.indexOf("Content-Type: image/png") >= 0, body)
        verify(body.indexOf("PNG") >= 0)
    }
}
