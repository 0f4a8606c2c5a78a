#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QTimer>

// Answers the native dialogs that the pages open (message boxes and text inputs run a modal
// nested event loop), the way a person would: it waits for the dialog to appear, notes its
// texts, types the given text into an input dialog and presses OK or Cancel. A dialog for
// which no answer was queued is confirmed and counted in `unexpected`.
class DialogAnswerer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int answered READ answered NOTIFY answeredChanged)
    Q_PROPERTY(QString lastTitle READ lastTitle NOTIFY answeredChanged)
    Q_PROPERTY(QString lastText READ lastText NOTIFY answeredChanged)
    Q_PROPERTY(int pending READ pending NOTIFY answeredChanged)
    Q_PROPERTY(int unexpected READ unexpected NOTIFY answeredChanged)

public:
    explicit DialogAnswerer(QObject *parent = nullptr);

    // Queues one answer for the next dialog that opens.
    Q_INVOKABLE void answerNext(bool accept, const QString &text = QString());
    Q_INVOKABLE void reset();
    // Keeps a picture of each message box answered from now on in `folder` ("" stops it),
    // named after `prefix` and its number.
    Q_INVOKABLE void keepPictures(const QString &folder, const QString &prefix);
    // Whether a dialog is still on the screen (one answered may take a moment to close); the
    // window takes no input while one is.
    Q_INVOKABLE bool dialogOpen() const;

    int answered() const { return m_answered; }
    QString lastTitle() const { return m_lastTitle; }
    QString lastText() const { return m_lastText; }
    int pending() const { return m_answers.size(); }
    int unexpected() const { return m_unexpected; }

signals:
    void answeredChanged();
    // A dialog is open and about to be answered: what a test connects here happens while the
    // dialog's nested event loop runs, as it would while a person reads the question.
    void dialogShown(const QString &title);

private:
    struct Answer
    {
        bool accept = true;
        QString text;
    };

    void poll();

    QList<Answer> m_answers;
    QTimer m_timer;
    int m_answered = 0;
    int m_unexpected = 0;
    QString m_lastTitle;
    QString m_lastText;
    // The dialog answered last, which is not answered again while it closes.
    QPointer<QWidget> m_lastDialog;
    QString m_pictureFolder;
    QString m_picturePrefix;
};
