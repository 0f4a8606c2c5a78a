#include "dialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

DialogAnswerer::DialogAnswerer(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
}

void DialogAnswerer::answerNext(bool accept, const QString &text)
{
    m_answers.append({accept, text});
    m_timer.start();
    emit answeredChanged();
}

void DialogAnswerer::reset()
{
    m_answers.clear();
    m_timer.stop();
    m_answered = 0;
    m_lastTitle.clear();
    m_lastText.clear();
    emit answeredChanged();
}

void DialogAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || m_answers.isEmpty() || !modal->isVisible())
        return;
    const Answer answer = m_answers.takeFirst();
    if (m_answers.isEmpty())
        m_timer.stop();

    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_lastTitle = box->text();
        m_lastText = box->informativeText();
        QAbstractButton *button = box->button(QMessageBox::Ok);
        if (!answer.accept && box->button(QMessageBox::Cancel))
            button = box->button(QMessageBox::Cancel);
        ++m_answered;
        emit answeredChanged();
        if (button)
            button->click();
        else
            box->done(answer.accept ? QMessageBox::Ok : QMessageBox::Cancel);
        return;
    }
    if (auto *input = qobject_cast<QInputDialog *>(modal)) {
        m_lastTitle = input->windowTitle();
        m_lastText = input->labelText();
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
    m_answers.prepend(answer);
}
