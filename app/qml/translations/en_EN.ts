<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DataModel</name>
    <message>
        <source>Starred</source>
        <translation>Starred</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Zolu</source>
        <translation>Zolu</translation>
    </message>
    <message>
        <source>Worklogs</source>
        <translation>Worklogs</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Could not save worklog:</source>
        <translation>Could not save worklog:</translation>
    </message>
    <message>
        <source>Could not delete worklog:</source>
        <translation>Could not delete worklog:</translation>
    </message>
    <message>
        <source>Swipe Worklogs</source>
        <translation>Swipe Worklogs</translation>
    </message>
    <message>
        <source>Swipe Timers</source>
        <translation>Swipe Timers</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>Editing Worklogs</source>
        <translation>Editing Worklogs</translation>
    </message>
    <message>
        <source>Swipe left to edit or delete worklogs. Swipe right to log work or start a timer for the issue.</source>
        <translation>Swipe left to edit or delete worklogs. Swipe right to log work or start a timer for the issue.</translation>
    </message>
    <message>
        <source>Swipe right to stop a timer and log the spent time. Swipe left to discard a timer.</source>
        <translation>Swipe right to stop a timer and log the spent time. Swipe left to discard a timer.</translation>
    </message>
    <message>
        <source>Enter Time Spent using &lt;b&gt;Xh Ym&lt;/b&gt; format.&lt;br&gt;&lt;br&gt;Press ENTER in any field to save the Worklog.</source>
        <translation>Enter Time Spent using &lt;b&gt;Xh Ym&lt;/b&gt; format.&lt;br&gt;&lt;br&gt;Press ENTER in any field to save the Worklog.</translation>
    </message>
</context>
</TS>
