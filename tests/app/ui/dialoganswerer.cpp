/*
 * Polls every 20 ms for a visible modal widget and answers it from a first-in, first-out queue.
 * The timer also fires inside a dialog's nested event loop, which is how poll() reaches the dialog
 * while the code that opened it is blocked. Title, text and counts are updated before the dialog
 * is closed.
 */
#include "dialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

DialogAnswerer::DialogAnswerer(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer.start();
}

void DialogAnswerer::answerNext(bool accept, const QString &text)
{
    m_answers.append({accept, text});
    emit answeredChanged();
}

void DialogAnswerer::reset()
{
    // m_lastDialog and the picture settings are kept, so a dialog still closing does not use up an
    // answer queued after the reset.
    m_answers.clear();
    m_answered = 0;
    m_unexpected = 0;
    m_lastTitle.clear();
    m_lastText.clear();
    emit answeredChanged();
}

void DialogAnswerer::keepPictures(const QString &folder, const QString &prefix)
{
    m_pictureFolder = folder;
    m_picturePrefix = prefix;
}

bool DialogAnswerer::dialogOpen() const
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->isVisible();
}

void DialogAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == m_lastDialog)
        return;
    // A dialog nobody expected is noted and confirmed, so that a test never hangs in it.
    const bool expected = !m_answers.isEmpty();
    const Answer answer = expected ? m_answers.takeFirst() : Answer{ true, QString() };
    if (!expected)
        ++m_unexpected;

    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_lastTitle = box->text();
        m_lastText = box->informativeText();
        if (!m_pictureFolder.isEmpty()) {
            // Input dialogs advance the number too: after one input dialog, the first message box
            // is saved as number 2.
            box->grab().save(QStringLiteral("%1/%2-%3.png")
                                     .arg(m_pictureFolder, m_picturePrefix)
                                     .arg(m_answered + 1));
        }
        emit dialogShown(m_lastTitle);
        // Marked before the click, so a later poll skips this box while it closes.
        m_lastDialog = box;
        QAbstractButton *button = box->button(QMessageBox::Ok);
        // A refusal needs a Cancel button; a box with only OK is confirmed even when accept is
        // false.
        if (!answer.accept && box->button(QMessageBox::Cancel))
            button = box->button(QMessageBox::Cancel);
        ++m_answered;
        emit answeredChanged();
        // A box without a matching standard button, such as one with just Yes and No, is ended
        // through done().
        if (button)
            button->click();
        else
            box->done(answer.accept ? QMessageBox::Ok : QMessageBox::Cancel);
        return;
    }
    if (auto *input = qobject_cast<QInputDialog *>(modal)) {
        m_lastTitle = input->windowTitle();
        m_lastText = input->labelText();
        emit dialogShown(m_lastTitle);
        m_lastDialog = input;
        input->setTextValue(answer.text);
        ++m_answered;
        emit answeredChanged();
        if (answer.accept)
            input->accept();
        else
            input->reject();
        return;
    }
    // Another kind of dialog: put the answer back and leave it alone.
    if (expected)
        m_answers.prepend(answer);
    else
        --m_unexpected;
}
