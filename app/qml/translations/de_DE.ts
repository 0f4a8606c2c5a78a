<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutPage</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>DataModel</name>
    <message>
        <source>Your Jira profile could not be loaded, so your worklogs cannot be shown yet. Trying again…</source>
        <translation>Dein Jira-Profil konnte nicht geladen werden, daher können deine Worklogs noch nicht angezeigt werden. Neuer Versuch läuft…</translation>
    </message>
    <message>
        <source>Your worklogs could not be loaded from Jira. Trying again…</source>
        <translation>Deine Worklogs konnten nicht aus Jira geladen werden. Es wird erneut versucht…</translation>
    </message>
</context>
<context>
    <name>DatePickerOverlay</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>FavoriteIssuesPage</name>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>No favorite issues</source>
        <translation>Keine favorisierten Vorgänge</translation>
    </message>
    <message>
        <source>Use the star button to add your favorite issues.</source>
        <translation>Mit dem Stern-Button fügst du Vorgänge zu deinen Favoriten hinzu.</translation>
    </message>
</context>
<context>
    <name>IssueDetailPage</name>
    <message>
        <source>%1 logged</source>
        <translation>%1 erfasst</translation>
    </message>
    <message>
        <source>No time logged</source>
        <translation>Keine Zeit erfasst</translation>
    </message>
    <message>
        <source>%1 over original estimate</source>
        <translation>%1 über der ursprünglichen Schätzung</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Nicht zugewiesen</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Vorgang</translation>
    </message>
    <message>
        <source>Open issue in browser</source>
        <translation>Vorgang im Browser öffnen</translation>
    </message>
    <message>
        <source>Click to open issue in browser</source>
        <translation>Klicken, um den Vorgang im Browser zu öffnen</translation>
    </message>
    <message>
        <source>Start Timer</source>
        <translation>Timer starten</translation>
    </message>
    <message>
        <source>Add Worklog</source>
        <translation>Worklog hinzufügen</translation>
    </message>
    <message>
        <source>Time Tracking</source>
        <translation>Zeiterfassung</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Component/s</source>
        <translation>Komponente/n</translation>
    </message>
    <message>
        <source>Assignee</source>
        <translation>Bearbeiter</translation>
    </message>
    <message>
        <source>Reporter</source>
        <translation>Autor</translation>
    </message>
</context>
<context>
    <name>IssueFiltersPage</name>
    <message>
        <source>My open issues</source>
        <translation>Meine offenen Vorgänge</translation>
    </message>
    <message>
        <source>Reported by me</source>
        <translation>Von mir gemeldet</translation>
    </message>
    <message>
        <source>All issues</source>
        <translation>Alle Vorgänge</translation>
    </message>
    <message>
        <source>Open issues</source>
        <translation>Offene Vorgänge</translation>
    </message>
    <message>
        <source>Done issues</source>
        <translation>Erledigte Vorgänge</translation>
    </message>
    <message>
        <source>Viewed recently</source>
        <translation>Kürzlich angesehen</translation>
    </message>
    <message>
        <source>Created recently</source>
        <translation>Kürzlich erstellt</translation>
    </message>
    <message>
        <source>Resolved recently</source>
        <translation>Kürzlich gelöst</translation>
    </message>
    <message>
        <source>Updated recently</source>
        <translation>Kürzlich aktualisiert</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Andere</translation>
    </message>
</context>
<context>
    <name>IssueListPage</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Could not load issues:</source>
        <translation>Vorgänge konnten nicht geladen werden:</translation>
    </message>
    <message>
        <source>No issues were found</source>
        <translation>Es wurden keine Vorgänge gefunden</translation>
    </message>
    <message>
        <source>No issues for &lt;i&gt;%1&lt;/i&gt; found.</source>
        <translation>Keine Vorgänge für &lt;i&gt;%1&lt;/i&gt; gefunden.</translation>
    </message>
</context>
<context>
    <name>IssueSearch</name>
    <message>
        <source>Starred</source>
        <translation>Markiert</translation>
    </message>
</context>
<context>
    <name>IssueSearchPage</name>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Could not search for issues:</source>
        <translation>Die Suche nach Vorgängen ist fehlgeschlagen:</translation>
    </message>
    <message>
        <source>Could not load recent issues:</source>
        <translation>Die letzten Vorgänge konnten nicht geladen werden:</translation>
    </message>
    <message>
        <source>Search issue</source>
        <translation>Vorgang suchen</translation>
    </message>
</context>
<context>
    <name>JiraSession</name>
    <message>
        <source>Unexpected answer from Jira: %1</source>
        <translation>Unerwartete Antwort von Jira: %1</translation>
    </message>
    <message>
        <source>The address does not look like a Jira server: it did not answer with a Jira user profile.</source>
        <translation>Die Adresse scheint kein Jira-Server zu sein: Sie hat nicht mit einem Jira-Benutzerprofil geantwortet.</translation>
    </message>
    <message>
        <source>Jira refused the sign-in (403 Forbidden). The account needs a sign-in through the browser first: sign in on the Jira web page (answering the CAPTCHA if one is shown), then try again here.</source>
        <translation>Jira hat die Anmeldung abgelehnt (403 Forbidden). Das Konto muss sich zuerst im Browser anmelden: Melde dich auf der Jira-Webseite an (und beantworte das CAPTCHA, falls eines angezeigt wird), und versuche es dann hier erneut.</translation>
    </message>
    <message>
        <source>the sign-in&apos;s tokens</source>
        <translation>die Schlüssel der Anmeldung</translation>
    </message>
    <message>
        <source>the password</source>
        <translation>das Passwort</translation>
    </message>
    <message>
        <source>This sign-in cannot be remembered on this desktop: its secure store (the Secret Service, such as GNOME Keyring or KWallet) did not keep %1. Zolu never writes it to a file, so you will be asked to sign in again at the next start.</source>
        <translation>Diese Anmeldung kann auf diesem Desktop nicht gespeichert werden: sein sicherer Speicher (der Secret Service, etwa GNOME Keyring oder KWallet) hat %1 nicht behalten. Zolu schreibt Anmeldedaten nie in eine Datei, daher musst du dich beim nächsten Start erneut anmelden.</translation>
    </message>
    <message>
        <source>Jira refused the sign-in (HTTP %1), so Zolu sends nothing more with this password. If the password was changed, or Jira asks for a CAPTCHA, sign in on the Jira web page first; then sign out in Zolu&apos;s settings and sign in again. Worklogs not yet saved are kept and sent after that.</source>
        <translation>Jira hat die Anmeldung abgelehnt (HTTP %1), daher sendet Zolu nichts mehr mit diesem Passwort. Wenn das Passwort geändert wurde oder Jira ein CAPTCHA verlangt, melde dich zuerst auf der Jira-Webseite an; melde dich dann in den Einstellungen von Zolu ab und wieder an. Noch nicht gespeicherte Worklogs bleiben erhalten und werden danach gesendet.</translation>
    </message>
</context>
<context>
    <name>JiraTransport</name>
    <message>
        <source>Timeout: no answer from Jira within %1 ms</source>
        <translation>Zeitüberschreitung: keine Antwort von Jira innerhalb von %1 ms</translation>
    </message>
</context>
<context>
    <name>LocalStore</name>
    <message>
        <source>Another program is using Zolu&apos;s data; try again in a moment</source>
        <translation>Ein anderes Programm verwendet gerade die Daten von Zolu; bitte gleich noch einmal versuchen</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>die Festplatte ist voll</translation>
    </message>
    <message>
        <source>its data folder is read-only</source>
        <translation>sein Datenordner ist schreibgeschützt</translation>
    </message>
    <message>
        <source>its stored data cannot be read</source>
        <translation>seine gespeicherten Daten können nicht gelesen werden</translation>
    </message>
    <message>
        <source>its data folder cannot be written</source>
        <translation>in seinen Datenordner kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Zolu cannot save its data: %1</source>
        <translation>Zolu kann seine Daten nicht speichern: %1</translation>
    </message>
</context>
<context>
    <name>LoginPage</name>
    <message>
        <source>Jira Cloud</source>
        <translation>Jira Cloud</translation>
    </message>
    <message>
        <source>Jira Server</source>
        <translation>Jira Server</translation>
    </message>
    <message>
        <source>Welcome,</source>
        <translation>Willkommen,</translation>
    </message>
    <message>
        <source>Sign in to your %1 Account to continue:</source>
        <translation>Melde dich bei deinem %1-Konto an, um fortzufahren:</translation>
    </message>
    <message>
        <source>%1 URL</source>
        <translation>%1-URL</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password / Token</source>
        <translation>Passwort / Token</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Problems signing in?</source>
        <translation>Probleme bei der Anmeldung?</translation>
    </message>
    <message>
        <source>There was an error signing in%1</source>
        <translation>Bei der Anmeldung ist ein Fehler aufgetreten%1</translation>
    </message>
    <message>
        <source>Password or API Token?</source>
        <translation>Passwort oder API-Token?</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <source>There was an error signing in. Please make sure to enter correct login credentials.</source>
        <translation>Bei der Anmeldung ist ein Fehler aufgetreten. Bitte gib korrekte Anmeldedaten ein.</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;br/&gt;&lt;b&gt;Note:&lt;/b&gt; Login with password is available only for older Jira accounts. New accounts require to enter an API token instead. You can manage tokens with your atlassian account here: </source>
        <translation>&lt;br/&gt;&lt;br/&gt;&lt;b&gt;Hinweis:&lt;/b&gt; Die Anmeldung mit Passwort ist nur für ältere Jira-Konten möglich. Neue Konten benötigen stattdessen ein API-Token. Deine Tokens verwaltest du mit deinem Atlassian-Konto hier: </translation>
    </message>
    <message>
        <source>This address uses http://, so the connection is not encrypted: your password will be sent readable by anyone on the network. Use https:// unless the server is in a network you trust.</source>
        <translation>Diese Adresse verwendet http://, die Verbindung ist also nicht verschlüsselt: Dein Passwort wird für jeden im Netzwerk lesbar übertragen. Verwende https://, außer der Server steht in einem Netzwerk, dem du vertraust.</translation>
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
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Favorite Issues</source>
        <translation>Favorisierte Vorgänge</translation>
    </message>
    <message>
        <source>Swipe left or click the star icon to add an issue to your favorites. You can then quickly access them in the Favorites tab.</source>
        <translation>Nach Links swipen oder auf den Stern klicken, um einen Vorgang zu den Favoriten hinzuzufügen. Im Tab Favoriten findest du ihn dann schnell wieder.</translation>
    </message>
    <message>
        <source>Jira did not confirm the worklog, so it is not saved yet. It is kept and sent again until Jira answers:</source>
        <translation>Jira hat den Worklog nicht bestätigt, er ist also noch nicht gespeichert. Er wird aufbewahrt und erneut gesendet, bis Jira antwortet:</translation>
    </message>
    <message>
        <source>Please check your worklog</source>
        <translation>Bitte prüfe deinen Worklog</translation>
    </message>
    <message>
        <source>Local Data Reset</source>
        <translation>Lokale Daten zurückgesetzt</translation>
    </message>
    <message>
        <source>Zolu could not read its settings. It started them afresh with what could still be read; the damaged file was kept at:
%1</source>
        <translation>Zolu konnte seine Einstellungen nicht lesen. Sie wurden mit dem neu begonnen, was noch lesbar war; die beschädigte Datei liegt unter:
%1</translation>
    </message>
    <message>
        <source>Your worklogs are fetched again from Jira.</source>
        <translation>Deine Worklogs werden erneut aus Jira geladen.</translation>
    </message>
    <message>
        <source>Sign in again to fetch your worklogs from Jira.</source>
        <translation>Melde dich erneut an, um deine Worklogs aus Jira zu laden.</translation>
    </message>
    <message>
        <source>Zolu could not read its local data. It started afresh with what could still be read; the damaged file was kept at:
%1
A running timer or a worklog not yet sent to Jira that could not be read is not restored: it is only in that file.</source>
        <translation>Zolu konnte seine lokalen Daten nicht lesen. Es hat mit dem neu begonnen, was noch lesbar war; die beschädigte Datei liegt unter:
%1
Ein laufender Timer oder ein noch nicht an Jira gesendeter Worklog, der nicht gelesen werden konnte, ist nicht wiederhergestellt: er ist nur in dieser Datei.</translation>
    </message>
    <message>
        <source>Sign-in Not Remembered</source>
        <translation>Anmeldung nicht gespeichert</translation>
    </message>
    <message>
        <source>Close Zolu?</source>
        <translation>Zolu schließen?</translation>
    </message>
    <message numerus="yes">
        <source>%n worklog(s) you entered are lost: Jira does not have them</source>
        <translation>
            <numerusform>%n von dir eingetragener Worklog geht verloren: Jira hat ihn nicht</numerusform>
            <numerusform>%n von dir eingetragene Worklogs gehen verloren: Jira hat sie nicht</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n timer(s) you stopped run again at the next start, without the comment you gave: Jira does not have these worklogs</source>
        <translation>
            <numerusform>%n von dir gestoppter Timer läuft beim nächsten Start wieder, ohne deinen Kommentar: Jira hat diesen Worklog nicht</numerusform>
            <numerusform>%n von dir gestoppte Timer laufen beim nächsten Start wieder, ohne deine Kommentare: Jira hat diese Worklogs nicht</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) or deletion(s) of worklogs are lost: Jira does not have them</source>
        <translation>
            <numerusform>%n Änderung oder Löschung von Worklogs geht verloren: Jira hat sie nicht</numerusform>
            <numerusform>%n Änderungen oder Löschungen von Worklogs gehen verloren: Jira hat sie nicht</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n worklog(s) or timer(s) you discarded come back at the next start: a timer runs again, a worklog is sent to Jira</source>
        <translation>
            <numerusform>%n von dir verworfener Worklog oder Timer kommt beim nächsten Start zurück: ein Timer läuft wieder, ein Worklog wird an Jira gesendet</numerusform>
            <numerusform>%n von dir verworfene Worklogs oder Timer kommen beim nächsten Start zurück: ein Timer läuft wieder, ein Worklog wird an Jira gesendet</numerusform>
        </translation>
    </message>
    <message>
        <source>free some space on the disk</source>
        <translation>gib etwas Speicherplatz frei</translation>
    </message>
    <message>
        <source>wait until the other program is done with Zolu&apos;s data</source>
        <translation>warte, bis das andere Programm mit Zolus Daten fertig ist</translation>
    </message>
    <message>
        <source>make Zolu&apos;s data folder writable</source>
        <translation>mach Zolus Datenordner beschreibbar</translation>
    </message>
    <message>
        <source>Choose OK to close it anyway, or Cancel to keep Zolu open until it can save again (%1).</source>
        <translation>Wähle OK, um es trotzdem zu schließen, oder Abbrechen, um Zolu offen zu lassen, bis es wieder speichern kann (%1).</translation>
    </message>
    <message>
        <source>Choose OK to close it anyway, or Cancel to keep Zolu open and try again later.</source>
        <translation>Wähle OK, um es trotzdem zu schließen, oder Abbrechen, um Zolu offen zu lassen und es später erneut zu versuchen.</translation>
    </message>
    <message>
        <source>If Zolu is closed now: %1.</source>
        <translation>Wird Zolu jetzt geschlossen: %1.</translation>
    </message>
</context>
<context>
    <name>OAuthClient</name>
    <message>
        <source>Jira Cloud no longer accepts this sign-in. Please sign in again.</source>
        <translation>Jira Cloud akzeptiert diese Anmeldung nicht mehr. Bitte melde dich erneut an.</translation>
    </message>
    <message>
        <source>Your Jira Cloud sign-in has expired and could not be renewed. Please sign in again.</source>
        <translation>Deine Jira-Cloud-Anmeldung ist abgelaufen und konnte nicht erneuert werden. Bitte melde dich erneut an.</translation>
    </message>
    <message>
        <source>Jira Cloud did not complete the sign-in (HTTP status %1).</source>
        <translation>Jira Cloud hat die Anmeldung nicht abgeschlossen (HTTP-Status %1).</translation>
    </message>
    <message>
        <source>Jira Cloud could not be reached to complete the sign-in: %1</source>
        <translation>Jira Cloud war nicht erreichbar, um die Anmeldung abzuschließen: %1</translation>
    </message>
    <message>
        <source>Jira Cloud answered with errors several times in a row, so you were signed out. Please sign in again.</source>
        <translation>Jira Cloud hat mehrmals hintereinander mit Fehlern geantwortet, daher wurdest du abgemeldet. Bitte melde dich erneut an.</translation>
    </message>
</context>
<context>
    <name>OAuthLoginPage</name>
    <message>
        <source>Access to your Jira account was not granted.</source>
        <translation>Der Zugriff auf dein Jira-Konto wurde nicht gewährt.</translation>
    </message>
    <message>
        <source>Jira Cloud could not complete the sign-in (%1).</source>
        <translation>Jira Cloud konnte die Anmeldung nicht abschließen (%1).</translation>
    </message>
    <message>
        <source>The sign-in did not complete.</source>
        <translation>Die Anmeldung wurde nicht abgeschlossen.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>SearchIssueListView</name>
    <message>
        <source>No issues found</source>
        <translation>Keine Vorgänge gefunden</translation>
    </message>
    <message>
        <source>Try modifying your search criteria to search for issue name, description or key.</source>
        <translation>Ändere deine Suchkriterien, um nach Name, Beschreibung oder Schlüssel eines Vorgangs zu suchen.</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Clear Cache</source>
        <translation>Cache leeren</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Switch Site</source>
        <translation>Site wechseln</translation>
    </message>
    <message>
        <source>Rate this App</source>
        <translation>Diese App bewerten</translation>
    </message>
    <message>
        <source>Zolu</source>
        <translation>Zolu</translation>
    </message>
    <message>
        <source>Share with Friends</source>
        <translation>Mit Freunden teilen</translation>
    </message>
    <message>
        <source>Visit Website</source>
        <translation>Website besuchen</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <source>About this App</source>
        <translation>Über diese App</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Clear Cache?</source>
        <translation>Cache leeren?</translation>
    </message>
    <message>
        <source>Logout?</source>
        <translation>Abmelden?</translation>
    </message>
    <message>
        <source>Check out Zolu, the best Jira mobile app to track time, log work, and view time reports of your Jira cloud &amp; Jira server account!</source>
        <translation>Probier Zolu aus, die beste mobile Jira-App, um Zeit zu erfassen, Arbeit zu protokollieren und Zeitberichte deines Jira-Cloud- und Jira-Server-Kontos anzusehen!</translation>
    </message>
    <message>
        <source>Sarvo</source>
        <translation>Sarvo</translation>
    </message>
    <message>
        <source>Made with Sarvo SDK</source>
        <translation>Erstellt mit dem Sarvo SDK</translation>
    </message>
    <message>
        <source>App Version %1 (%2)</source>
        <translation>App-Version %1 (%2)</translation>
    </message>
    <message>
        <source>This clears all locally loaded data and reloads it from Jira. Your favorite issues are kept.</source>
        <translation>Damit werden alle lokal geladenen Daten gelöscht und neu von Jira geladen. Deine favorisierten Vorgänge bleiben erhalten.</translation>
    </message>
    <message numerus="yes">
        <source>%n stopped worklog(s) not yet in Jira are kept and sent.</source>
        <translation>
            <numerusform>%n gestoppter Worklog, der noch nicht in Jira ist, bleibt erhalten und wird gesendet.</numerusform>
            <numerusform>%n gestoppte Worklogs, die noch nicht in Jira sind, bleiben erhalten und werden gesendet.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped worklog(s) not yet in Jira are kept and sent when you sign in to this account again.</source>
        <translation>
            <numerusform>%n gestoppter Worklog, der noch nicht in Jira ist, bleibt erhalten und wird gesendet, wenn du dich wieder mit diesem Konto anmeldest.</numerusform>
            <numerusform>%n gestoppte Worklogs, die noch nicht in Jira sind, bleiben erhalten und werden gesendet, wenn du dich wieder mit diesem Konto anmeldest.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped worklog(s) not yet in Jira were made before Zolu could load your Jira profile. Signing out asks Jira for it: if Jira answers, they are kept and sent when you sign in to this account again; if not, they can no longer be sent and stay listed as waiting until you delete them.</source>
        <translation>
            <numerusform>%n gestoppter Worklog, der noch nicht in Jira ist, entstand, bevor Zolu dein Jira-Profil laden konnte. Beim Abmelden fragt Zolu Jira danach: Antwortet Jira, bleibt er erhalten und wird gesendet, wenn du dich wieder mit diesem Konto anmeldest; sonst kann er nicht mehr gesendet werden und bleibt als wartend aufgeführt, bis du ihn löschst.</numerusform>
            <numerusform>%n gestoppte Worklogs, die noch nicht in Jira sind, entstanden, bevor Zolu dein Jira-Profil laden konnte. Beim Abmelden fragt Zolu Jira danach: Antwortet Jira, bleiben sie erhalten und werden gesendet, wenn du dich wieder mit diesem Konto anmeldest; sonst können sie nicht mehr gesendet werden und bleiben als wartend aufgeführt, bis du sie löschst.</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning: You have running worklogs, which will be lost.</source>
        <translation>Achtung: Du hast laufende Worklogs, die verloren gehen.</translation>
    </message>
</context>
<context>
    <name>SwitchSitePage</name>
    <message>
        <source>Choose a Site</source>
        <translation>Site auswählen</translation>
    </message>
    <message>
        <source>Switch Site?</source>
        <translation>Site wechseln?</translation>
    </message>
    <message>
        <source>Warning: You have running worklogs, which will be lost.</source>
        <translation>Achtung: Du hast laufende Worklogs, die verloren gehen.</translation>
    </message>
</context>
<context>
    <name>TimingPage</name>
    <message>
        <source>Worklogs</source>
        <translation>Worklogs</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Could not load worklogs:</source>
        <translation>Worklogs konnten nicht geladen werden:</translation>
    </message>
    <message>
        <source>No worklogs right now</source>
        <translation>Derzeit keine Worklogs</translation>
    </message>
    <message>
        <source>Add your first worklog by searching for an issue with the &lt;b&gt;+&lt;/b&gt; button above.</source>
        <translation>Erstelle deinen ersten Worklog, indem du mit dem &lt;b&gt;+&lt;/b&gt;-Button oben nach einem Vorgang suchst.</translation>
    </message>
    <message>
        <source>Worklogs cannot be shown yet</source>
        <translation>Worklogs können noch nicht angezeigt werden</translation>
    </message>
</context>
<context>
    <name>TimingPageHeader</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
</context>
<context>
    <name>UnsavedWorklogs</name>
    <message>
        <source>Jira did not let Zolu delete worklog %1, a copy of worklog %2 that an earlier attempt to send it made. Jira now holds this worklog twice: please delete the copy in Jira.</source>
        <translation>Jira hat Zolu den Worklog %1 nicht löschen lassen, eine Kopie des Worklogs %2, die ein früherer Versuch beim Senden angelegt hat. Jira enthält diesen Worklog jetzt zweimal: Bitte lösche die Kopie in Jira.</translation>
    </message>
    <message>
        <source>The issue %1 was not found.</source>
        <translation>Der Vorgang %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Jira did not let the application check whether worklog %1 was saved more than once. Please check the issue&apos;s worklogs in Jira.</source>
        <translation>Jira hat nicht zugelassen zu prüfen, ob Worklog %1 mehrfach gespeichert wurde. Bitte prüfe die Worklogs des Vorgangs in Jira.</translation>
    </message>
    <message>
        <source>Jira may now hold this worklog twice (see worklog %1): Jira could not tell whether an earlier attempt had arrived, and nothing was deleted. Please check the issue&apos;s worklogs in Jira.</source>
        <translation>Jira enthält diesen Worklog jetzt womöglich doppelt (siehe Worklog %1): Jira konnte nicht sagen, ob ein früherer Versuch angekommen war, und es wurde nichts gelöscht. Bitte prüfe die Worklogs des Vorgangs in Jira.</translation>
    </message>
    <message>
        <source>The worklog is not sent to Jira until Zolu can save it. If Zolu is closed before, it is lost.</source>
        <translation>Der Worklog wird erst an Jira gesendet, wenn Zolu ihn speichern kann. Wird Zolu vorher geschlossen, geht er verloren.</translation>
    </message>
    <message numerus="yes">
        <source>%n timer(s) running when Jira ended an earlier sign-in to this site could not be kept: Zolu never learned the account of that sign-in, so they cannot run on for this one: %1. The time they counted is not logged.</source>
        <translation>
            <numerusform>%n Timer, der lief, als Jira eine frühere Anmeldung bei dieser Seite beendete, konnte nicht behalten werden: Zolu hat das Konto dieser Anmeldung nie erfahren, daher kann er für diese nicht weiterlaufen: %1. Die gezählte Zeit wird nicht erfasst.</numerusform>
            <numerusform>%n Timer, die liefen, als Jira eine frühere Anmeldung bei dieser Seite beendete, konnten nicht behalten werden: Zolu hat das Konto dieser Anmeldung nie erfahren, daher können sie für diese nicht weiterlaufen: %1. Die gezählte Zeit wird nicht erfasst.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Jira ended the sign-in, and Zolu could not keep %n running timer(s) for the next sign-in (%1): %2. Note the time they counted so far; it is not logged.</source>
        <translation>
            <numerusform>Jira hat die Anmeldung beendet, und Zolu konnte %n laufenden Timer nicht für die nächste Anmeldung behalten (%1): %2. Notiere die bisher gezählte Zeit; sie wird nicht erfasst.</numerusform>
            <numerusform>Jira hat die Anmeldung beendet, und Zolu konnte %n laufende Timer nicht für die nächste Anmeldung behalten (%1): %2. Notiere die bisher gezählte Zeit; sie wird nicht erfasst.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WorklogChanges</name>
    <message>
        <source>The deletion is not sent to Jira until Zolu can save it. If Zolu is closed before, it is lost.</source>
        <translation>Die Löschung wird erst an Jira gesendet, wenn Zolu sie speichern kann. Wird Zolu vorher geschlossen, geht sie verloren.</translation>
    </message>
    <message>
        <source>The change is not sent to Jira until Zolu can save it. If Zolu is closed before, it is lost.</source>
        <translation>Die Änderung wird erst an Jira gesendet, wenn Zolu sie speichern kann. Wird Zolu vorher geschlossen, geht sie verloren.</translation>
    </message>
    <message>
        <source>You are not signed in to Jira. Sign in and make the change again.</source>
        <translation>Du bist nicht bei Jira angemeldet. Melde dich an und nimm die Änderung erneut vor.</translation>
    </message>
    <message>
        <source>The worklog is being deleted.</source>
        <translation>Der Worklog wird gerade gelöscht.</translation>
    </message>
    <message>
        <source>The worklog is not one of Jira&apos;s.</source>
        <translation>Der Worklog ist keiner von Jira.</translation>
    </message>
    <message>
        <source>This was made before Zolu could load your Jira profile, and Jira never named the account of that sign-in, so Zolu cannot send it to any account. Please make it again.</source>
        <translation>Dies wurde angelegt, bevor Zolu dein Jira-Profil laden konnte, und Jira hat das Konto dieser Anmeldung nie genannt, daher kann Zolu es an kein Konto senden. Bitte lege es erneut an.</translation>
    </message>
</context>
<context>
    <name>WorklogDesktopDelegate</name>
    <message>
        <source>Stop timer and log work</source>
        <translation>Timer stoppen und Arbeit erfassen</translation>
    </message>
    <message>
        <source>Start new timer</source>
        <translation>Neuen Timer starten</translation>
    </message>
    <message>
        <source>Add worklog</source>
        <translation>Worklog hinzufügen</translation>
    </message>
    <message>
        <source>Copy worklog</source>
        <translation>Worklog kopieren</translation>
    </message>
    <message>
        <source>Discard timer</source>
        <translation>Timer verwerfen</translation>
    </message>
    <message>
        <source>Do you really want to discard this running timer?</source>
        <translation>Möchtest du diesen laufenden Timer wirklich verwerfen?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Do you really want to delete this worklog?</source>
        <translation>Möchtest du diesen Worklog wirklich löschen?</translation>
    </message>
    <message>
        <source>Favorited</source>
        <translation>Favorisiert</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favorisieren</translation>
    </message>
</context>
<context>
    <name>WorklogDetailPage</name>
    <message>
        <source>Add Worklog</source>
        <translation>Worklog hinzufügen</translation>
    </message>
    <message>
        <source>Worklog</source>
        <translation>Worklog</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Provide a valid date and time.</source>
        <translation>Gib ein gültiges Datum und eine gültige Uhrzeit ein.</translation>
    </message>
    <message>
        <source>Provide the time spent.</source>
        <translation>Gib die aufgewendete Zeit ein.</translation>
    </message>
    <message>
        <source>Do you really want to delete this worklog?</source>
        <translation>Möchtest du diesen Worklog wirklich löschen?</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Could not add worklog:</source>
        <translation>Worklog konnte nicht hinzugefügt werden:</translation>
    </message>
    <message>
        <source>Could not save worklog:</source>
        <translation>Worklog konnte nicht gespeichert werden:</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Open issue in browser</source>
        <translation>Vorgang im Browser öffnen</translation>
    </message>
    <message>
        <source>Delete This Worklog</source>
        <translation>Diesen Worklog löschen</translation>
    </message>
    <message>
        <source>Click to open issue</source>
        <translation>Klicken, um den Vorgang zu öffnen</translation>
    </message>
    <message>
        <source>Date Started:</source>
        <translation>Startdatum:</translation>
    </message>
    <message>
        <source>Enter Date Started in &lt;b&gt;%1&lt;/b&gt; format</source>
        <translation>Startdatum im Format &lt;b&gt;%1&lt;/b&gt; eingeben</translation>
    </message>
    <message>
        <source>Time Started:</source>
        <translation>Startzeit:</translation>
    </message>
    <message>
        <source>Enter Time Started in &lt;b&gt;%1&lt;/b&gt; format</source>
        <translation>Startzeit im Format &lt;b&gt;%1&lt;/b&gt; eingeben</translation>
    </message>
    <message>
        <source>Time Spent:</source>
        <translation>Aufgewendete Zeit:</translation>
    </message>
    <message>
        <source>Enter Time Spent in &lt;b&gt;%1&lt;/b&gt; format</source>
        <translation>Aufgewendete Zeit im Format &lt;b&gt;%1&lt;/b&gt; eingeben</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Kommentar:</translation>
    </message>
    <message>
        <source>Start Timer</source>
        <translation>Timer starten</translation>
    </message>
    <message>
        <source>Delete Worklog</source>
        <translation>Worklog löschen</translation>
    </message>
    <message>
        <source>Add Worklog for %1</source>
        <translation>Worklog für %1 hinzufügen</translation>
    </message>
    <message>
        <source>Start Timer for %1</source>
        <translation>Timer für %1 starten</translation>
    </message>
    <message>
        <source>Adjust Time Started automatically when changing Time Spent</source>
        <translation>Startzeit automatisch anpassen, wenn die aufgewendete Zeit geändert wird</translation>
    </message>
    <message>
        <source>Could not read the time spent. Write it as hours and minutes, for example 1h 30m.</source>
        <translation>Die aufgewendete Zeit konnte nicht gelesen werden. Schreibe sie in Stunden und Minuten, zum Beispiel 1h 30m.</translation>
    </message>
    <message>
        <source>The comment has %1 characters; Jira takes at most %2.</source>
        <translation>Der Kommentar hat %1 Zeichen; Jira nimmt höchstens %2 an.</translation>
    </message>
</context>
<context>
    <name>WorklogMobileDelegate</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Log work</source>
        <translation>Arbeit erfassen</translation>
    </message>
    <message>
        <source>Copy log</source>
        <translation>Worklog kopieren</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favorisieren</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
</TS>
