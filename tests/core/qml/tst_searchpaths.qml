import QtQuick
import QtTest
import Sarvo 4.0

// The search paths and the multi-path lookup as QML reaches them.
TestCase {
    name: "SearchPathsFromQml"

    function test_lookupBesideThisDocument() {
        const documents = FileUtils.defaultWritablePath()

        // This document's directory is on disk: a name that lies beside it is found there,
        // one that does not is still answered beside it.
        const here = Qt.resolvedUrl("tst_searchpaths.qml")
        compare(FileUtils.getMultiPathUrl("tst_searchpaths.qml", this), here)
        compare(FileUtils.getMultiPathUrl("not-here.png", this), Qt.resolvedUrl("not-here.png"))
        compare(FileUtils.searchPaths[0], documents)
        compare(FileUtils.getMultiPathUrl("not-here.png"), "")
    }

    function test_addAndRemoveFromQml() {
        const directory = FileUtils.storageLocation(FileUtils.AppDataLocation, "packages/")
        verify(FileUtils.writeFile(directory + "level1.json", "{}"))
        FileUtils.addSearchPath(directory.slice(0, -1))
        FileUtils.addSearchPath(directory)
        compare(FileUtils.searchPaths.filter(p => p === directory).length, 1)
        compare(FileUtils.getMultiPathUrl("level1.json"), "file://" + directory + "level1.json")

        FileUtils.removeSearchPath(directory.slice(0, -1))
        compare(FileUtils.searchPaths.indexOf(directory), -1)
        compare(FileUtils.getMultiPathUrl("level1.json"), "")
    }
}
