<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutPage</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>DataModel</name>
    <message>
        <source>Your Jira profile could not be loaded, so your worklogs cannot be shown yet. Trying again…</source>
        <translation>Your Jira profile could not be loaded, so your worklogs cannot be shown yet. Trying again…</translation>
    </message>
    <message>
        <source>Your worklogs could not be loaded from Jira. Trying again…</source>
        <translation>Your worklogs could not be loaded from Jira. Trying again…</translation>
    </message>
</context>
<context>
    <name>DatePickerOverlay</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>FavoriteIssuesPage</name>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>No favorite issues</source>
        <translation>No favorite issues</translation>
    </message>
    <message>
        <source>Use the star button to add your favorite issues.</source>
        <translation>Use the star button to add your favorite issues.</translation>
    </message>
</context>
<context>
    <name>IssueDetailPage</name>
    <message>
        <source>%1 logged</source>
        <translation>%1 logged</translation>
    </message>
    <message>
        <source>No time logged</source>
        <translation>No time logged</translation>
    </message>
    <message>
        <source>%1 over original estimate</source>
        <translation>%1 over original estimate</translation>
    </message>
    <message>
        <source>Unassigned</source>
        <translation>Unassigned</translation>
    </message>
    <message>
        <source>Issue</source>
        <translation>Issues</translation>
    </message>
    <message>
        <source>Open issue in browser</source>
        <translation>Open issue in browser</translation>
    </message>
    <message>
        <source>Click to open issue in browser</source>
        <translation>Click to open issue in browser</translation>
    </message>
    <message>
        <source>Start Timer</source>
        <translation>Start Timer</translation>
    </message>
    <message>
        <source>Add Worklog</source>
        <translation>Add Worklog</translation>
    </message>
    <message>
        <source>Time Tracking</source>
        <translation>Time Tracking</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>Component/s</source>
        <translation>Component/s</translation>
    </message>
    <message>
        <source>Assignee</source>
        <translation>Assignee</translation>
    </message>
    <message>
        <source>Reporter</source>
        <translation>Reporter</translation>
    </message>
</context>
<context>
    <name>IssueFiltersPage</name>
    <message>
        <source>My open issues</source>
        <translation>My open issues</translation>
    </message>
    <message>
        <source>Reported by me</source>
        <translation>Reported by me</translation>
    </message>
    <message>
        <source>All issues</source>
        <translation>All issues</translation>
    </message>
    <message>
        <source>Open issues</source>
        <translation>Open issues</translation>
    </message>
    <message>
        <source>Done issues</source>
        <translation>Done issues</translation>
    </message>
    <message>
        <source>Viewed recently</source>
        <translation>Viewed recently</translation>
    </message>
    <message>
        <source>Created recently</source>
        <translation>Created recently</translation>
    </message>
    <message>
        <source>Resolved recently</source>
        <translation>Resolved recently</translation>
    </message>
    <message>
        <source>Updated recently</source>
        <translation>Updated recently</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filters</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>IssueListPage</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Could not load issues:</source>
        <translation>Could not load issues:</translation>
    </message>
    <message>
        <source>No issues were found</source>
        <translation>No issues were found</translation>
    </message>
    <message>
        <source>No issues for &lt;i&gt;%1&lt;/i&gt; found.</source>
        <translation>No issues for &lt;i&gt;%1&lt;/i&gt; found.</translation>
    </message>
</context>
<context>
    <name>IssueSearch</name>
    <message>
        <source>Starred</source>
        <translation>Starred</translation>
    </message>
</context>
<context>
    <name>IssueSearchPage</name>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Could not search for issues:</source>
        <translation>Could not search for issues:</translation>
    </message>
    <message>
        <source>Could not load recent issues:</source>
        <translation>Could not load recent issues:</translation>
    </message>
    <message>
        <source>Search issue</source>
        <translation>Search issue</translation>
    </message>
</context>
<context>
    <name>JiraSession</name>
    <message>
        <source>Unexpected answer from Jira: %1</source>
        <translation>Unexpected answer from Jira: %1</translation>
    </message>
    <message>
        <source>The address does not look like a Jira server: it did not answer with a Jira user profile.</source>
        <translation>The address does not look like a Jira server: it did not answer with a Jira user profile.</translation>
    </message>
    <message>
        <source>Jira refused the sign-in (403 Forbidden). The account needs a sign-in through the browser first: sign in on the Jira web page (answering the CAPTCHA if one is shown), then try again here.</source>
        <translation>Jira refused the sign-in (403 Forbidden). The account needs a sign-in through the browser first: sign in on the Jira web page (answering the CAPTCHA if one is shown), then try again here.</translation>
    </message>
    <message>
        <source>the sign-in&apos;s tokens</source>
        <translation>the sign-in&apos;s tokens</translation>
    </message>
    <message>
        <source>the password</source>
        <translation>the password</translation>
    </message>
    <message>
        <source>This sign-in cannot be remembered on this desktop: its secure store (the Secret Service, such as GNOME Keyring or KWallet) did not keep %1. Zolu never writes it to a file, so you will be asked to sign in again at the next start.</source>
        <translation>This sign-in cannot be remembered on this desktop: its secure store (the Secret Service, such as GNOME Keyring or KWallet) did not keep %1. Zolu never writes it to a file, so you will be asked to sign in again at the next start.</translation>
    </message>
    <message>
        <source>Jira refused the sign-in (HTTP %1), so Zolu sends nothing more with this password. If the password was changed, or Jira asks for a CAPTCHA, sign in on the Jira web page first; then sign out in Zolu&apos;s settings and sign in again. Worklogs not yet saved are kept and sent after that.</source>
        <translation>Jira refused the sign-in (HTTP %1), so Zolu sends nothing more with this password. If the password was changed, or Jira asks for a CAPTCHA, sign in on the Jira web page first; then sign out in Zolu&apos;s settings and sign in again. Worklogs not yet saved are kept and sent after that.</translation>
    </message>
</context>
<context>
    <name>JiraTransport</name>
    <message>
        <source>Timeout: no answer from Jira within %1 ms</source>
        <translation>Timeout: no answer from Jira within %1 ms</translation>
    </message>
</context>
<context>
    <name>LocalStore</name>
    <message>
        <source>Another program is using Zolu&apos;s data; try again in a moment</source>
        <translation>Another program is using Zolu&apos;s data; try again in a moment</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>its data folder is read-only</source>
        <translation>its data folder is read-only</translation>
    </message>
    <message>
        <source>its stored data cannot be read</source>
        <translation>its stored data cannot be read</translation>
    </message>
    <message>
        <source>its data folder cannot be written</source>
        <translation>its data folder cannot be written</translation>
    </message>
    <message>
        <source>Zolu cannot save its data: %1</source>
        <translation>Zolu cannot save its data: %1</translation>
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
        <translation>Welcome,</translation>
    </message>
    <message>
        <source>Sign in to your %1 Account to continue:</source>
        <translation>Sign in to your %1 Account to continue:</translation>
    </message>
    <message>
        <source>%1 URL</source>
        <translation>%1 URL</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>Password / Token</source>
        <translation>Password / Token</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>Problems signing in?</source>
        <translation>Problems signing in?</translation>
    </message>
    <message>
        <source>There was an error signing in%1</source>
        <translation>There was an error signing in%1</translation>
    </message>
    <message>
        <source>Password or API Token?</source>
        <translation>Password or API Token?</translation>
    </message>
    <message>
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>There was an error signing in. Please make sure to enter correct login credentials.</source>
        <translation>There was an error signing in. Please make sure to enter correct login credentials.</translation>
    </message>
    <message>
        <source>&lt;br/&gt;&lt;br/&gt;&lt;b&gt;Note:&lt;/b&gt; Login with password is available only for older Jira accounts. New accounts require to enter an API token instead. You can manage tokens with your atlassian account here: </source>
        <translation>&lt;br/&gt;&lt;br/&gt;&lt;b&gt;Note:&lt;/b&gt; Login with password is available only for older Jira accounts. New accounts require to enter an API token instead. You can manage tokens with your atlassian account here: </translation>
    </message>
    <message>
        <source>This address uses http://, so the connection is not encrypted: your password will be sent readable by anyone on the network. Use https:// unless the server is in a network you trust.</source>
        <translation>This address uses http://, so the connection is not encrypted: your password will be sent readable by anyone on the network. Use https:// unless the server is in a network you trust.</translation>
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
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>Favorite Issues</source>
        <translation>Favorite Issues</translation>
    </message>
    <message>
        <source>Swipe left or click the star icon to add an issue to your favorites. You can then quickly access them in the Favorites tab.</source>
        <translation>Swipe left or click the star icon to add an issue to your favorites. You can then quickly access them in the Favorites tab.</translation>
    </message>
    <message>
        <source>Jira did not confirm the worklog, so it is not saved yet. It is kept and sent again until Jira answers:</source>
        <translation>Jira did not confirm the worklog, so it is not saved yet. It is kept and sent again until Jira answers:</translation>
    </message>
    <message>
        <source>Please check your worklog</source>
        <translation>Please check your worklog</translation>
    </message>
    <message>
        <source>Local Data Reset</source>
        <translation>Local Data Reset</translation>
    </message>
    <message>
        <source>Zolu could not read its settings. It started them afresh with what could still be read; the damaged file was kept at:
%1</source>
        <translation>Zolu could not read its settings. It started them afresh with what could still be read; the damaged file was kept at:
%1</translation>
    </message>
    <message>
        <source>Your worklogs are fetched again from Jira.</source>
        <translation>Your worklogs are fetched again from Jira.</translation>
    </message>
    <message>
        <source>Sign in again to fetch your worklogs from Jira.</source>
        <translation>Sign in again to fetch your worklogs from Jira.</translation>
    </message>
    <message>
        <source>Zolu could not read its local data. It started afresh with what could still be read; the damaged file was kept at:
%1
A running timer or a worklog not yet sent to Jira that could not be read is not restored: it is only in that file.</source>
        <translation>Zolu could not read its local data. It started afresh with what could still be read; the damaged file was kept at:
%1
A running timer or a worklog not yet sent to Jira that could not be read is not restored: it is only in that file.</translation>
    </message>
    <message>
        <source>Sign-in Not Remembered</source>
        <translation>Sign-in Not Remembered</translation>
    </message>
    <message>
        <source>Close Zolu?</source>
        <translation>Close Zolu?</translation>
    </message>
    <message numerus="yes">
        <source>%n worklog(s) you entered are lost: Jira does not have them</source>
        <translation>
            <numerusform>%n worklog you entered is lost: Jira does not have it</numerusform>
            <numerusform>%n worklogs you entered are lost: Jira does not have them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n timer(s) you stopped run again at the next start, without the comment you gave: Jira does not have these worklogs</source>
        <translation>
            <numerusform>%n timer you stopped runs again at the next start, without the comment you gave: Jira does not have this worklog</numerusform>
            <numerusform>%n timers you stopped run again at the next start, without the comments you gave: Jira does not have these worklogs</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n change(s) or deletion(s) of worklogs are lost: Jira does not have them</source>
        <translation>
            <numerusform>%n change or deletion of worklogs is lost: Jira does not have it</numerusform>
            <numerusform>%n changes or deletions of worklogs are lost: Jira does not have them</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n worklog(s) or timer(s) you discarded come back at the next start: a timer runs again, a worklog is sent to Jira</source>
        <translation>
            <numerusform>%n worklog or timer you discarded comes back at the next start: a timer runs again, a worklog is sent to Jira</numerusform>
            <numerusform>%n worklogs or timers you discarded come back at the next start: a timer runs again, a worklog is sent to Jira</numerusform>
        </translation>
    </message>
    <message>
        <source>free some space on the disk</source>
        <translation>free some space on the disk</translation>
    </message>
    <message>
        <source>wait until the other program is done with Zolu&apos;s data</source>
        <translation>wait until the other program is done with Zolu&apos;s data</translation>
    </message>
    <message>
        <source>make Zolu&apos;s data folder writable</source>
        <translation>make Zolu&apos;s data folder writable</translation>
    </message>
    <message>
        <source>Choose OK to close it anyway, or Cancel to keep Zolu open until it can save again (%1).</source>
        <translation>Choose OK to close it anyway, or Cancel to keep Zolu open until it can save again (%1).</translation>
    </message>
    <message>
        <source>Choose OK to close it anyway, or Cancel to keep Zolu open and try again later.</source>
        <translation>Choose OK to close it anyway, or Cancel to keep Zolu open and try again later.</translation>
    </message>
    <message>
        <source>If Zolu is closed now: %1.</source>
        <translation>If Zolu is closed now: %1.</translation>
    </message>
</context>
<context>
    <name>OAuthClient</name>
    <message>
        <source>Jira Cloud no longer accepts this sign-in. Please sign in again.</source>
        <translation>Jira Cloud no longer accepts this sign-in. Please sign in again.</translation>
    </message>
    <message>
        <source>Your Jira Cloud sign-in has expired and could not be renewed. Please sign in again.</source>
        <translation>Your Jira Cloud sign-in has expired and could not be renewed. Please sign in again.</translation>
    </message>
    <message>
        <source>Jira Cloud did not complete the sign-in (HTTP status %1).</source>
        <translation>Jira Cloud did not complete the sign-in (HTTP status %1).</translation>
    </message>
    <message>
        <source>Jira Cloud could not be reached to complete the sign-in: %1</source>
        <translation>Jira Cloud could not be reached to complete the sign-in: %1</translation>
    </message>
    <message>
        <source>Jira Cloud answered with errors several times in a row, so you were signed out. Please sign in again.</source>
        <translation>Jira Cloud answered with errors several times in a row, so you were signed out. Please sign in again.</translation>
    </message>
</context>
<context>
    <name>OAuthLoginPage</name>
    <message>
        <source>Access to your Jira account was not granted.</source>
        <translation>Access to your Jira account was not granted.</translation>
    </message>
    <message>
        <source>Jira Cloud could not complete the sign-in (%1).</source>
        <translation>Jira Cloud could not complete the sign-in (%1).</translation>
    </message>
    <message>
        <source>The sign-in did not complete.</source>
        <translation>The sign-in did not complete.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Try Again</translation>
    </message>
</context>
<context>
    <name>SearchIssueListView</name>
    <message>
        <source>No issues found</source>
        <translation>No issues found</translation>
    </message>
    <message>
        <source>Try modifying your search criteria to search for issue name, description or key.</source>
        <translation>Try modifying your search criteria to search for issue name, description or key.</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Clear Cache</source>
        <translation>Clear cache</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
    <message>
        <source>Switch Site</source>
        <translation>Switch site</translation>
    </message>
    <message>
        <source>Rate this App</source>
        <translation>Rate this app</translation>
    </message>
    <message>
        <source>Zolu</source>
        <translation>Zolu</translation>
    </message>
    <message>
        <source>Share with Friends</source>
        <translation>Share with friends</translation>
    </message>
    <message>
        <source>Visit Website</source>
        <translation>Visit website</translation>
    </message>
    <message>
        <source>Contact Us</source>
        <translation>Contact us</translation>
    </message>
    <message>
        <source>About this App</source>
        <translation>About this app</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Clear Cache?</source>
        <translation>Clear Cache?</translation>
    </message>
    <message>
        <source>Logout?</source>
        <translation>Logout?</translation>
    </message>
    <message>
        <source>Check out Zolu, the best Jira mobile app to track time, log work, and view time reports of your Jira cloud &amp; Jira server account!</source>
        <translation>Check out Zolu, the best Jira mobile app to track time, log work, and view time reports of your Jira cloud &amp; Jira server account!</translation>
    </message>
    <message>
        <source>Sarvo</source>
        <translation>Sarvo</translation>
    </message>
    <message>
        <source>Made with Sarvo SDK</source>
        <translation>Made with Sarvo SDK</translation>
    </message>
    <message>
        <source>App Version %1 (%2)</source>
        <translation>App Version %1 (%2)</translation>
    </message>
    <message>
        <source>This clears all locally loaded data and reloads it from Jira. Your favorite issues are kept.</source>
        <translation>This clears all locally loaded data and reloads it from Jira. Your favorite issues are kept.</translation>
    </message>
    <message numerus="yes">
        <source>%n stopped worklog(s) not yet in Jira are kept and sent.</source>
        <translation>
            <numerusform>%n stopped worklog not yet in Jira is kept and sent.</numerusform>
            <numerusform>%n stopped worklogs not yet in Jira are kept and sent.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped worklog(s) not yet in Jira are kept and sent when you sign in to this account again.</source>
        <translation>
            <numerusform>%n stopped worklog not yet in Jira is kept and sent when you sign in to this account again.</numerusform>
            <numerusform>%n stopped worklogs not yet in Jira are kept and sent when you sign in to this account again.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped worklog(s) not yet in Jira were made before Zolu could load your Jira profile. Signing out asks Jira for it: if Jira answers, they are kept and sent when you sign in to this account again; if not, they can no longer be sent and stay listed as waiting until you delete them.</source>
        <translation>
            <numerusform>%n stopped worklog not yet in Jira was made before Zolu could load your Jira profile. Signing out asks Jira for it: if Jira answers, it is kept and sent when you sign in to this account again; if not, it can no longer be sent and stays listed as waiting until you delete it.</numerusform>
            <numerusform>%n stopped worklogs not yet in Jira were made before Zolu could load your Jira profile. Signing out asks Jira for it: if Jira answers, they are kept and sent when you sign in to this account again; if not, they can no longer be sent and stay listed as waiting until you delete them.</numerusform>
        </translation>
    </message>
    <message>
        <source>Warning: You have running worklogs, which will be lost.</source>
        <translation>Warning: You have running worklogs, which will be lost.</translation>
    </message>
</context>
<context>
    <name>SwitchSitePage</name>
    <message>
        <source>Choose a Site</source>
        <translation>Choose a Site</translation>
    </message>
    <message>
        <source>Switch Site?</source>
        <translation>Switch Site?</translation>
    </message>
    <message>
        <source>Warning: You have running worklogs, which will be lost.</source>
        <translation>Warning: You have running worklogs, which will be lost.</translation>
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
        <translation>Comment</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Could not load worklogs:</source>
        <translation>Could not load worklogs:</translation>
    </message>
    <message>
        <source>No worklogs right now</source>
        <translation>No worklogs right now</translation>
    </message>
    <message>
        <source>Add your first worklog by searching for an issue with the &lt;b&gt;+&lt;/b&gt; button above.</source>
        <translation>Add your first worklog by searching for an issue with the &lt;b&gt;+&lt;/b&gt; button above.</translation>
    </message>
    <message>
        <source>Worklogs cannot be shown yet</source>
        <translation>Worklogs cannot be shown yet</translation>
    </message>
</context>
<context>
    <name>TimingPageHeader</name>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Week</translation>
    </message>
</context>
<context>
    <name>UnsavedWorklogs</name>
    <message>
        <source>Jira did not let Zolu delete worklog %1, a copy of worklog %2 that an earlier attempt to send it made. Jira now holds this worklog twice: please delete the copy in Jira.</source>
        <translation>Jira did not let Zolu delete worklog %1, a copy of worklog %2 that an earlier attempt to send it made. Jira now holds this worklog twice: please delete the copy in Jira.</translation>
    </message>
    <message>
        <source>The issue %1 was not found.</source>
        <translation>The issue %1 was not found.</translation>
    </message>
    <message>
        <source>Jira did not let the application check whether worklog %1 was saved more than once. Please check the issue&apos;s worklogs in Jira.</source>
        <translation>Jira did not let the application check whether worklog %1 was saved more than once. Please check the issue&apos;s worklogs in Jira.</translation>
    </message>
    <message>
        <source>Jira may now hold this worklog twice (see worklog %1): Jira could not tell whether an earlier attempt had arrived, and nothing was deleted. Please check the issue&apos;s worklogs in Jira.</source>
        <translation>Jira may now hold this worklog twice (see worklog %1): Jira could not tell whether an earlier attempt had arrived, and nothing was deleted. Please check the issue&apos;s worklogs in Jira.</translation>
    </message>
    <message>
        <source>The worklog is not sent to Jira until Zolu can save it. If Zolu is closed before, it is lost.</source>
        <translation>The worklog is not sent to Jira until Zolu can save it. If Zolu is closed before, it is lost.</translation>
    </message>
    <message numerus="yes">
        <source>%n timer(s) running when Jira ended an earlier sign-in to this site could not be kept: Zolu never learned the account of that sign-in, so they cannot run on for this one: %1. The time they counted is not logged.</source>
        <translation>
            <numerusform>%n timer running when Jira ended an earlier sign-in to this site could not be kept: Zolu never learned the account of that sign-in, so it cannot run on for this one: %1. The time it counted is not logged.</numerusform>
            <numerusform>%n timers running when Jira ended an earlier sign-in to this site could not be kept: Zolu never learned the account of that sign-in, so they cannot run on for this one: %1. The time they counted is not logged.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Jira ended the sign-in, and Zolu could not keep %n running timer(s) for the next sign-in (%1): %2. Note the time they counted so far; it is not logged.</source>
        <translation>
            <numerusform>Jira ended the sign-in, and Zolu could not keep %n running timer for the next sign-in (%1): %2. Note the time it counted so far; it is not logged.</numerusform>
            <numerusform>Jira ended the sign-in, and Zolu could not keep %n running timers for the next sign-in (%1): %2. Note the time they counted so far; it is not logged.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WorklogChanges</name>
    <message>
        <source>The deletion is not sent to Jira until Zolu can save it. If Zolu is closed before, it is lost.</source>
        <translation>The deletion is not sent to Jira until Zolu can save it. If Zolu is closed before, it is lost.</translation>
    </message>
    <message>
        <source>The change is not sent to Jira until Zolu can save it. If Zolu is closed before, it is lost.</source>
        <translation>The change is not sent to Jira until Zolu can save it. If Zolu is closed before, it is lost.</translation>
    </message>
    <message>
        <source>You are not signed in to Jira. Sign in and make the change again.</source>
        <translation>You are not signed in to Jira. Sign in and make the change again.</translation>
    </message>
    <message>
        <source>The worklog is being deleted.</source>
        <translation>The worklog is being deleted.</translation>
    </message>
    <message>
        <source>The worklog is not one of Jira&apos;s.</source>
        <translation>The worklog is not one of Jira&apos;s.</translation>
    </message>
    <message>
        <source>This was made before Zolu could load your Jira profile, and Jira never named the account of that sign-in, so Zolu cannot send it to any account. Please make it again.</source>
        <translation>This was made before Zolu could load your Jira profile, and Jira never named the account of that sign-in, so Zolu cannot send it to any account. Please make it again.</translation>
    </message>
</context>
<context>
    <name>WorklogDesktopDelegate</name>
    <message>
        <source>Stop timer and log work</source>
        <translation>Stop timer and log work</translation>
    </message>
    <message>
        <source>Start new timer</source>
        <translation>Start new timer</translation>
    </message>
    <message>
        <source>Add worklog</source>
        <translation>Add worklog</translation>
    </message>
    <message>
        <source>Copy worklog</source>
        <translation>Copy worklog</translation>
    </message>
    <message>
        <source>Discard timer</source>
        <translation>Discard timer</translation>
    </message>
    <message>
        <source>Do you really want to discard this running timer?</source>
        <translation>Do you really want to discard this running timer?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Do you really want to delete this worklog?</source>
        <translation>Do you really want to delete this worklog?</translation>
    </message>
    <message>
        <source>Favorited</source>
        <translation>Favorited</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favorite</translation>
    </message>
</context>
<context>
    <name>WorklogDetailPage</name>
    <message>
        <source>Add Worklog</source>
        <translation>Add Worklog</translation>
    </message>
    <message>
        <source>Worklog</source>
        <translation>Worklog</translation>
    </message>
    <message>
        <source>Hint</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Provide a valid date and time.</source>
        <translation>Provide a valid date and time.</translation>
    </message>
    <message>
        <source>Provide the time spent.</source>
        <translation>Provide the time spent.</translation>
    </message>
    <message>
        <source>Do you really want to delete this worklog?</source>
        <translation>Do you really want to delete this worklog?</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Could not add worklog:</source>
        <translation>Could not add worklog:</translation>
    </message>
    <message>
        <source>Could not save worklog:</source>
        <translation>Could not save worklog:</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Open issue in browser</source>
        <translation>Open issue in browser</translation>
    </message>
    <message>
        <source>Delete This Worklog</source>
        <translation>Delete This Worklog</translation>
    </message>
    <message>
        <source>Click to open issue</source>
        <translation>Click to open issue</translation>
    </message>
    <message>
        <source>Date Started:</source>
        <translation>Date Started:</translation>
    </message>
    <message>
        <source>Enter Date Started in &lt;b&gt;%1&lt;/b&gt; format</source>
        <translation>Enter Date Started in &lt;b&gt;%1&lt;/b&gt; format</translation>
    </message>
    <message>
        <source>Time Started:</source>
        <translation>Time Started:</translation>
    </message>
    <message>
        <source>Enter Time Started in &lt;b&gt;%1&lt;/b&gt; format</source>
        <translation>Enter Time Started in &lt;b&gt;%1&lt;/b&gt; format</translation>
    </message>
    <message>
        <source>Time Spent:</source>
        <translation>Time Spent:</translation>
    </message>
    <message>
        <source>Enter Time Spent in &lt;b&gt;%1&lt;/b&gt; format</source>
        <translation>Enter Time Spent in &lt;b&gt;%1&lt;/b&gt; format</translation>
    </message>
    <message>
        <source>Comment:</source>
        <translation>Comment:</translation>
    </message>
    <message>
        <source>Start Timer</source>
        <translation>Start Timer</translation>
    </message>
    <message>
        <source>Delete Worklog</source>
        <translation>Delete Worklog</translation>
    </message>
    <message>
        <source>Add Worklog for %1</source>
        <translation>Add Worklog for %1</translation>
    </message>
    <message>
        <source>Start Timer for %1</source>
        <translation>Start Timer for %1</translation>
    </message>
    <message>
        <source>Adjust Time Started automatically when changing Time Spent</source>
        <translation>Adjust Time Started automatically when changing Time Spent</translation>
    </message>
    <message>
        <source>Could not read the time spent. Write it as hours and minutes, for example 1h 30m.</source>
        <translation>Could not read the time spent. Write it as hours and minutes, for example 1h 30m.</translation>
    </message>
    <message>
        <source>The comment has %1 characters; Jira takes at most %2.</source>
        <translation>The comment has %1 characters; Jira takes at most %2.</translation>
    </message>
</context>
<context>
    <name>WorklogMobileDelegate</name>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Log work</source>
        <translation>Log work</translation>
    </message>
    <message>
        <source>Copy log</source>
        <translation>Copy log</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favorite</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
</TS>
