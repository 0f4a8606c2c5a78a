/*
 * Types a text out step by step, driven by a timer. Each tick copies the next character of the
 * source into the visible text; the tick after the last one stops the timer, rewinds and reports
 * the end. The timer is created in componentComplete(), so timed typing cannot run earlier, while
 * a delay of 0 or less shows the whole text without it. pause() keeps the position for the next
 * start(); stop() and a new source go back to the beginning.
 */
#include "typewriteritem.h"

#include <QTimer>

TypeWriterItem::TypeWriterItem(QQuickItem *parent)
    : QQuickItem(parent)
{ }

bool TypeWriterItem::hasTimer() const
{
    if (m_timer)
        return true;
    qWarning("TypeWriterItem: The timer of this item was not available. The function completed() "
             "may not be called before from the system.");
    return false;
}

void TypeWriterItem::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    emit runningChanged();
}

void TypeWriterItem::setFinished(bool finished)
{
    if (finished == m_finished)
        return;
    m_finished = finished;
    emit finishedChanged();
}

void TypeWriterItem::typeInstantly()
{
    m_typeWriterText = m_textSource;
    emit typeWriterTextChanged();
    emit typeWriterFinished();
}

void TypeWriterItem::componentComplete()
{
    QQuickItem::componentComplete();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &TypeWriterItem::updateTypeWriter);
    m_timer->setInterval(m_typeDelay);
    if (m_typeDelay <= 0) {
        typeInstantly();
        return;
    }
    // Typing starts by itself on completion; with an empty source the first tick already reports
    // the end.
    m_timer->start();
    setRunning(true);
    setFinished(false);
}

void TypeWriterItem::start()
{
    if (m_typeDelay <= 0) {
        typeInstantly();
        return;
    }
    if (!hasTimer())
        return;
    m_timer->start();
    setRunning(true);
    setFinished(false);
}

void TypeWriterItem::pause()
{
    if (!hasTimer())
        return;
    if (m_timer->isActive()) {
        m_timer->stop();
        setRunning(false);
    }
}

void TypeWriterItem::stop()
{
    if (!hasTimer())
        return;
    if (m_timer->isActive()) {
        m_timer->stop();
        setRunning(false);
    }
    m_position = 0;
    m_typeWriterText.clear();
    emit typeWriterTextChanged();
}

void TypeWriterItem::updateTypeWriter()
{
    // A text of n characters takes n + 1 ticks: abc at 100 ms is complete after 300 ms and
    // reported finished at 400 ms.
    if (m_position < m_textSource.size()) {
        setFinished(false);
        m_typeWriterText.append(m_textSource.at(m_position));
        ++m_position;
        emit typeWriterTextChanged();
        return;
    }
    if (m_timer)
        m_timer->stop();
    setRunning(false);
    // Rewound before the finished signals below, so a handler that calls start() begins a new run
    // from the first character.
    m_position = 0;
    // Displays bound to the text keep the whole text; only a fresh read sees it empty.
    m_typeWriterText.clear();
    setFinished(true);
    emit typeWriterFinished();
}

void TypeWriterItem::setTypeDelay(int typeDelay)
{
    if (typeDelay == m_typeDelay)
        return;
    m_typeDelay = typeDelay;
    // Before completion just the stored delay changes, and componentComplete() applies it.
    // Afterwards, with a positive delay, a run goes on from its position at the new pace and a
    // paused one stays paused.
    if (hasTimer()) {
        const bool wasActive = m_timer->isActive();
        if (wasActive) {
            m_timer->stop();
            setRunning(false);
        }
        if (typeDelay <= 0) {
            typeInstantly();
        } else {
            m_timer->setInterval(typeDelay);
            if (wasActive) {
                m_timer->start();
                setRunning(true);
            }
        }
    }
    emit typeDelayChanged();
}

void TypeWriterItem::setTextSource(const QString &textSource)
{
    if (textSource == m_textSource)
        return;
    m_textSource = textSource;
    // After completion a new source ends the run in progress, and typing it takes a call to
    // start().
    if (hasTimer() && m_timer->isActive()) {
        m_timer->stop();
        setRunning(false);
    }
    m_position = 0;
    m_typeWriterText.clear();
    setFinished(false);
    emit typeWriterTextChanged();
    emit textSourceChanged();
}
