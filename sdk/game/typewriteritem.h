/*
 * Offers a typing effect to QML: bind a display to typeWriterText, set textSource and typeDelay,
 * and control the run with the slots. running follows the timer, finished turns true when a timed
 * run reaches its end, and typeWriterFinished is also emitted for an instant display.
 */
#pragma once

#include <QQuickItem>

class QTimer;

// Reveals textSource one UTF-16 code unit per tick in typeWriterText.
class TypeWriterItem : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int typeDelay READ typeDelay WRITE setTypeDelay NOTIFY typeDelayChanged)
    Q_PROPERTY(QString textSource READ textSource WRITE setTextSource NOTIFY textSourceChanged)
    Q_PROPERTY(QString typeWriterText READ typeWriterText NOTIFY typeWriterTextChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY finishedChanged)

public:
    explicit TypeWriterItem(QQuickItem *parent = nullptr);

    int typeDelay() const { return m_typeDelay; }
    void setTypeDelay(int typeDelay);
    QString textSource() const { return m_textSource; }
    void setTextSource(const QString &textSource);
    QString typeWriterText() const { return m_typeWriterText; }
    bool running() const { return m_running; }
    bool finished() const { return m_finished; }

public slots:
    void start();
    void stop();
    void pause();

signals:
    void typeDelayChanged();
    void textSourceChanged();
    void typeWriterTextChanged();
    void typeWriterFinished();
    void runningChanged();
    void finishedChanged();

protected:
    void componentComplete() override;

private slots:
    void updateTypeWriter();

private:
    void typeInstantly();
    void setRunning(bool running);
    void setFinished(bool finished);
    bool hasTimer() const;

    // Milliseconds per character; 0 or less makes the text appear at once.
    int m_typeDelay = 100;
    // Null until componentComplete(), then a child of this item; check hasTimer() before use.
    QTimer *m_timer = nullptr;
    // Index of the next character to type, from 0 to the length of the source.
    int m_position = 0;
    QString m_textSource;
    QString m_typeWriterText;
    bool m_running = false;
    bool m_finished = false;
};
