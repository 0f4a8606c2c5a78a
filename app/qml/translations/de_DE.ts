<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DataModel</name>
    <message>
        <source>Starred</source>
        <translation>Markiert</translation>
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
        <translation>Suche</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Could not save worklog:</source>
        <translation>Worklog konnte nicht gespeichert werden:</translation>
    </message>
    <message>
        <source>Could not delete worklog:</source>
        <translation>Worklog konnte nicht gelöscht werden:</translation>
    </message>
    <message>
        <source>Swipe Worklogs</source>
        <translation>Worklog swipen</translation>
    </message>
    <message>
        <source>Swipe Timers</source>
        <translation>Timer swipen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <source>Editing Worklogs</source>
        <translation>Worklog editieren</translation>
    </message>
    <message>
        <source>Swipe left to edit or delete worklogs. Swipe right to log work or start a timer for the issue.</source>
        <translation>Nach Links swipen um Worklog zu editieren oder zu löschen. Nach Rechts swipen um Worklog zu erstellen oder Timer zu starten.</translation>
    </message>
    <message>
        <source>Swipe right to stop a timer and log the spent time. Swipe left to discard a timer.</source>
        <translation>Nach Rechts swipen um einen Timer zu stoppen und Zeit zu erfassen. Nach Links swipen um einen Timer abzubrechen.</translation>
    </message>
    <message>
        <source>Enter Time Spent using &lt;b&gt;Xh Ym&lt;/b&gt; format.&lt;br&gt;&lt;br&gt;Press ENTER in any field to save the Worklog.</source>
        <translation>Zeit im Format &lt;b&gt;Xh Ym&lt;/b&gt; eingeben.&lt;br&gt;&lt;br&gt;ENTER drücken um einen Worklog zu speichern.</translation>
    </message>
</context>
</TS>
