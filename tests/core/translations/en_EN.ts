<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_EN">
<context>
    <name>Probe</name>
    <message>
        <source>Hello</source>
        <translation>Good day</translation>
    </message>
</context>
</TS>
