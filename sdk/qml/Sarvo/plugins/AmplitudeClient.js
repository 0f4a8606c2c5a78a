// The event-analytics client that the analytics plugin runs in the application's engine.
// It offers the calls of the vendor's script client that the plugin document uses (top
// object with getInstance, Identify and Revenue; an instance with init, identify, user ids
// and properties, events and revenue) and uploads events in batches to the service's HTTP
// API as JSON: { "api_key": key, "events": [...] }.
.pragma library
.import QtQuick.LocalStorage 2.0 as Sql
.import SarvoInternal 4.0 as Internal

var uploadBatchSize = 100
var maxUnsentEvents = 1000

function _uuid() {
    var hex = "0123456789abcdef"
    var text = ""
    for (var i = 0; i < 36; ++i) {
        if (i === 8 || i === 13 || i === 18 || i === 23)
            text += "-"
        else if (i === 14)
            text += "4"
        else
            text += hex[Math.floor(Math.random() * 16)]
    }
    return text
}

var _protected = false

function _database() {
    var db = Sql.LocalStorage.openDatabaseSync("AmplitudeClient", "1.0",
                                               "Analytics client state", 100000)
    db.transaction(function(tx) {
        tx.executeSql("CREATE TABLE IF NOT EXISTS state(key TEXT PRIMARY KEY NOT NULL, "
                      + "value TEXT NOT NULL)")
    })
    if (!_protected) {
        // The events name the user and what they did: private like the other stores.
        Internal.StorageFiles.protect("AmplitudeClient")
        _protected = true
    }
    return db
}

function _load(key) {
    var value = null
    _database().readTransaction(function(tx) {
        var rows = tx.executeSql("SELECT value FROM state WHERE key = ?", [key]).rows
        if (rows.length > 0)
            value = rows.item(0).value
    })
    return value
}

function _save(key, value) {
    _database().transaction(function(tx) {
        if (value === null || value === undefined)
            tx.executeSql("DELETE FROM state WHERE key = ?", [key])
        else
            tx.executeSql("INSERT OR REPLACE INTO state(key, value) VALUES(?, ?)", [key, value])
    })
}

function Identify() {
    this.userPropertiesOperations = {}
}

Identify.prototype._add = function(operation, property, value) {
    if (!this.userPropertiesOperations[operation])
        this.userPropertiesOperations[operation] = {}
    this.userPropertiesOperations[operation][property] = value
    return this
}
Identify.prototype.set = function(property, value) { return this._add("$set", property, value) }
Identify.prototype.unset = function(property) { return this._add("$unset", property, "-") }
Identify.prototype.clearAll = function() {
    this.userPropertiesOperations = { "$clearAll": "-" }
    return this
}

function Revenue() {
    this._price = null
    this._quantity = 1
    this._productId = null
    this._revenueType = null
    this._properties = null
}
Revenue.prototype.setPrice = function(price) { this._price = price; return this }
Revenue.prototype.setQuantity = function(quantity) { this._quantity = quantity; return this }
Revenue.prototype.setProductId = function(id) { this._productId = id; return this }
Revenue.prototype.setRevenueType = function(type) { this._revenueType = type; return this }
Revenue.prototype.setEventProperties = function(properties) {
    this._properties = properties
    return this
}
Revenue.prototype._isValid = function() { return typeof this._price === "number" }
Revenue.prototype._toProperties = function() {
    var properties = {}
    var extra = this._properties || {}
    for (var key in extra)
        properties[key] = extra[key]
    properties["$price"] = this._price
    properties["$quantity"] = this._quantity
    if (this._productId !== null)
        properties["$productId"] = this._productId
    if (this._revenueType !== null)
        properties["$revenueType"] = this._revenueType
    return properties
}

function Instance() {
    this.options = {
        deviceId: undefined,
        platform: "",
        apiEndpoint: "",
        eventUploadThreshold: 30,
        eventUploadPeriodMillis: 30000
    }
    this._apiKey = ""
    this._userId = null
    this._versionName = ""
    this._ua = { os: {}, browser: {}, device: {} }
    this._unsent = []
    this._uploading = false
    this._sessionId = Date.now()
    this._eventId = 0
}

Instance.prototype.init = function(apiKey, userId, options) {
    this._apiKey = apiKey || ""
    options = options || {}
    for (var key in options)
        this.options[key] = options[key]
    if (!this.options.deviceId)
        this.options.deviceId = _load("deviceId") || _uuid()
    _save("deviceId", this.options.deviceId)
    var stored = _load("userId")
    this._userId = userId ? String(userId) : stored
    // Events not yet accepted by the service survive a restart.
    var unsent = _load("unsent")
    if (unsent && this._unsent.length === 0) {
        try {
            this._unsent = JSON.parse(unsent)
        } catch (error) {
            this._unsent = []
        }
    }
}

Instance.prototype._saveUnsent = function() {
    _save("unsent", JSON.stringify(this._unsent))
}

Instance.prototype.setVersionName = function(versionName) { this._versionName = versionName }

Instance.prototype.setUserId = function(userId) {
    this._userId = userId === null || userId === undefined ? null : String(userId)
    _save("userId", this._userId)
}

Instance.prototype.regenerateDeviceId = function() {
    this.options.deviceId = _uuid() + "R"
    _save("deviceId", this.options.deviceId)
}

Instance.prototype.identify = function(identify) {
    if (!identify || Object.keys(identify.userPropertiesOperations).length === 0)
        return
    this._enqueue("$identify", {}, identify.userPropertiesOperations)
}

Instance.prototype.clearUserProperties = function() {
    this.identify(new Identify().clearAll())
}

Instance.prototype.setUserProperties = function(properties) {
    var identify = new Identify()
    for (var key in properties)
        identify.set(key, properties[key])
    this.identify(identify)
}

Instance.prototype.logEvent = function(eventType, eventProperties) {
    this._enqueue(eventType, eventProperties || {}, {})
}

Instance.prototype.logRevenueV2 = function(revenue) {
    if (!revenue || !revenue._isValid())
        return
    this._enqueue("revenue_amount", revenue._toProperties(), {})
}

Instance.prototype._enqueue = function(eventType, eventProperties, userProperties) {
    this._eventId += 1
    this._unsent.push({
        event_type: eventType,
        user_id: this._userId,
        device_id: this.options.deviceId,
        time: Date.now(),
        session_id: this._sessionId,
        event_id: this._eventId,
        insert_id: _uuid(),
        platform: this.options.platform,
        app_version: this._versionName,
        os_name: this._ua.browser.name,
        os_version: this._ua.browser.major,
        device_model: this._ua.device.model,
        device_manufacturer: this._ua.device.vendor,
        event_properties: eventProperties,
        user_properties: userProperties,
        library: { name: "sarvo-analytics", version: "1.0" },
        device_type: this._ua.device.type
    })
    if (this._unsent.length > maxUnsentEvents)
        this._unsent.splice(0, this._unsent.length - maxUnsentEvents)
    this._saveUnsent()
    if (this._unsent.length >= this.options.eventUploadThreshold)
        this.uploadEvents()
}

// Sends the oldest events; those the service accepted are dropped, the rest wait for the
// next upload.
Instance.prototype.uploadEvents = function() {
    if (this._uploading || this._unsent.length === 0 || !this._apiKey || !this.options.apiEndpoint)
        return
    var self = this
    var batch = this._unsent.slice(0, uploadBatchSize)
    var request = new XMLHttpRequest()
    request.onreadystatechange = function() {
        if (request.readyState !== XMLHttpRequest.DONE)
            return
        self._uploading = false
        if (request.status === 200 || request.status === 400 || request.status === 413) {
            var sent = batch.map(function(event) { return event.insert_id })
            self._unsent = self._unsent.filter(function(event) {
                return sent.indexOf(event.insert_id) < 0
            })
            self._saveUnsent()
        }
    }
    this._uploading = true
    request.open("POST", this.options.apiEndpoint)
    request.setRequestHeader("Content-Type", "application/json")
    request.setRequestHeader("Accept", "*/*")
    request.send(JSON.stringify({ api_key: this._apiKey, events: batch }))
}

var amplitude = {
    _instance: null,
    Identify: Identify,
    Revenue: Revenue,
    getInstance: function() {
        if (!this._instance)
            this._instance = new Instance()
        return this._instance
    }
}
