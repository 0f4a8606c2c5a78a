/*
 * Watches for modal widget dialogs on a timer and answers them from a queue of planned steps.
 * plan() fills the queue and starts the polling; each look that finds a new dialog records its
 * contents, emits shown() and then presses buttons or keys as the next step says. Dialogs can
 * nest, so the order of marking, announcing and taking a step matters throughout.
 */
#include "dialogdriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQmlEngine>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Set on a dialog once it has been picked up, so later looks pass over it while it is still open.
const char handledProperty[] = "_dialogDriverHandled";

// The mnemonic ampersands are removed and the texts sorted, so the result does not depend on the
// order in which a platform lays out its buttons.
QStringList buttonTexts(QDialog *dialog)
{
    QStringList texts;
    const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->isVisible())
            texts.append(button->text().remove(QLatin1Char('&')));
    }
    texts.sort();
    return texts;
}

// Null when the dialog has no button box or the box lacks that button.
QAbstractButton *standardButton(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

void registerDriver()
{
    qmlRegisterSingletonType<DialogDriver>("SarvoListsTest", 1, 0, "DialogDriver",
                                           [](QQmlEngine *, QJSEngine *) -> QObject * {
                                               return new DialogDriver;
                                           });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerDriver)

DialogDriver::DialogDriver(QObject *parent)
    : QObject(parent)
{
}

void DialogDriver::plan(const QVariantList &steps)
{
    m_steps.append(steps);
    emit seenChanged();
    // Polling re-arms itself without end, so a second plan() only adds steps. A second chain of
    // timers would look twice as often.
    if (!m_polling) {
        m_polling = true;
        poll();
    }
}

void DialogDriver::reset()
{
    // The polling keeps running, which is why m_polling stays set here.
    m_steps.clear();
    m_seen.clear();
    emit seenChanged();
}

// A fresh single-shot timer for every look: a timer whose slot is running (the outer dialog
// being answered) is not fired again inside a nested dialog's loop.
void DialogDriver::poll()
{
    const QPointer<DialogDriver> self(this);
    QTimer::singleShot(10, this, [self]() {
        if (!self)
            return;
        // Re-armed before the dialog is handled, because handling may open another dialog and not
        // return until that one closes. The pending timer is what finds the inner dialog.
        self->poll();
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && !dialog->property(handledProperty).toBool())
            self->handle(dialog);
    });
}

void DialogDriver::handle(QDialog *dialog)
{
    // Marked before shown() is emitted, since looks taken inside a nested dialog may meet this one
    // again.
    dialog->setProperty(handledProperty, true);
    const QVariantMap info = describe(dialog);
    m_seen.append(info);
    // A handler of shown() may close or delete the dialog.
    const QPointer<QDialog> guard(dialog);
    emit shown(info);
    // The step is taken after shown(), so a dialog opened and run by a handler is served first:
    // with steps A and B planned, the inner one gets A and the outer one B. With no steps left the
    // dialog is rejected.
    const QVariantMap step = m_steps.isEmpty() ? QVariantMap{ { "action", "reject" } }
                                               : m_steps.takeFirst().toMap();
    emit seenChanged();
    if (guard && guard->isVisible())
        act(guard, step);
}

QVariantMap DialogDriver::describe(QDialog *dialog)
{
    QVariantMap info;
    info.insert("windowTitle", dialog->windowTitle());
    info.insert("buttons", buttonTexts(dialog));
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        info.insert("kind", "messageBox");
        info.insert("text", box->text());
        info.insert("informativeText", box->informativeText());
    } else if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
        info.insert("kind", "textInput");
        info.insert("label", input->labelText());
        auto *field = input->findChild<QLineEdit *>();
        info.insert("fieldText", field ? field->text() : QString());
        // An echo mode of -1 reports that the input has no line edit.
        info.insert("echoMode", field ? int(field->echoMode()) : -1);
    } else {
        info.insert("kind", "other");
    }
    return info;
}

void DialogDriver::act(QDialog *dialog, const QVariantMap &step)
{
    const QPointer<QDialog> guard(dialog);
    if (step.contains("type")) {
        if (auto *field = dialog->findChild<QLineEdit *>()) {
            field->setFocus();
            field->selectAll();
            // Backspace deletes the selection, so an empty "type" text still clears the field.
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, step.value("type").toString());
        }
    }
    const QString action = step.value("action").toString();
    QAbstractButton *button = nullptr;
    if (action == "accept")
        button = standardButton(dialog, QDialogButtonBox::Ok);
    else if (action == "reject")
        button = standardButton(dialog, QDialogButtonBox::Cancel);
    if (button) {
        button->click();
    } else if (action == "enter") {
        QWidget *focus = QApplication::focusWidget();
        // Return goes to the focused widget when it belongs to this dialog, otherwise to the
        // dialog itself.
        QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Return);
    } else if (action == "escape") {
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
    // A step that found nothing to press must not leave the test hanging in the dialog.
    if (guard && guard->isVisible())
        guard->done(QDialog::Rejected);
}
