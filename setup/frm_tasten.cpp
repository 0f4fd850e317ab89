/*
 * Captures one shortcut key. Each key press is turned into a virtual-key code and passed to
 * KeyCapture, which assigns it at once and says which of the settings screen's two key labels to
 * empty. The first non-repeating release of a key that has a code ends the capture exactly once,
 * guarded by m_done. The name of the highest marked key goes to the state, the settings screen
 * shows it through workaround, and this screen closes.
 */
#include "setup/frm_tasten.h"

#include <QCloseEvent>

#include <QKeyEvent>
#include <QLabel>

#include "state/mdl_variable.h"
#include "ui/fonts.h"
#include "ui/media_names.h"
#include "ui/plain_label.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"

frm_tasten::frm_tasten(ScreenContext& context)
    : Screen(context, ScreenId::frm_tasten, QStringLiteral("Form1")) {
    setObjectName(QStringLiteral("frm_tasten"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QString::fromLatin1(media::kBackgroundKeys));
    setFocusPolicy(Qt::StrongFocus);

    auto* label =
        new PlainLabel(QStringLiteral("!! Bitte drücken Sie jetzt die neue Taste !!"), this);
    label->setObjectName(QStringLiteral("Label1"));
    design::setFont(label, impactFont(24));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setAlignment(Qt::AlignCenter);
    design::place(label, 0, 330, designSize().width(), 80);
    label->setFocusPolicy(Qt::NoFocus);
}

void frm_tasten::load() {}

// The window is activated and takes the focus so that the keys come here and not to the settings
// screen behind it.
void frm_tasten::showEvent(QShowEvent* event) {
    Screen::showEvent(event);
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

// Accepting ShortcutOverride makes Qt deliver the key as a key press instead of firing an
// application shortcut. Sending every key press straight to keyPressEvent keeps Tab from moving
// the focus.
bool frm_tasten::event(QEvent* event) {
    // Tab and Shift+Tab are keys to capture here, not focus moves.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return Screen::event(event);
}

// Returning false means no child ever takes the focus, so Tab and Shift+Tab stay keys to capture.
bool frm_tasten::focusNextPrevChild(bool) {
    return false;
}

void frm_tasten::keyPressEvent(QKeyEvent* event) {
    event->accept();
    const int code = virtualKeyCode(event->key(), event->modifiers());
    if (code != vk::kNone)
        Form_KeyDown(code);
}

void frm_tasten::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (event->isAutoRepeat())
        return;
    // A key without a code was never taken; its release does not end the capture either.
    if (virtualKeyCode(event->key(), event->modifiers()) == vk::kNone)
        return;
    Form_KeyUp();
}

void frm_tasten::Form_KeyUp() {
    taste_uebernehmen();
}

void frm_tasten::Form_KeyDown(int code) {
    // Presses that arrive after the capture has ended, but before the screen is gone, change
    // nothing.
    if (m_done)
        return;
    switch (m_capture.press(code, ctx.state)) {
        // CheckKey empties lbl_aktkey (true); ClearKey empties lbl_aktloeschkey (false).
        case KeyCapture::EmptiedLabel::CheckKey:
            ctx.host.clearShortcutLabel(true);
            break;
        case KeyCapture::EmptiedLabel::ClearKey:
            ctx.host.clearShortcutLabel(false);
            break;
        case KeyCapture::EmptiedLabel::None:
            break;
    }
}

void frm_tasten::taste_uebernehmen() {
    if (m_done)
        return;
    // Set before handing over, so that a second release cannot hand the name over twice.
    m_done = true;
    ctx.state.keyCaptured(m_capture.markedKeyName());
    ctx.host.workaround();
    ctx.host.close(ScreenId::frm_tasten);
}

// Closing here goes through the host like a finished capture, but keyCaptured is never called, so
// the key label is not updated.
void frm_tasten::closeEvent(QCloseEvent* event) {
    event->ignore();
    ctx.host.close(ScreenId::frm_tasten);
}
