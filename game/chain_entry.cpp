/*
 * Routes clicks, typed letters and keys into one chain. Clicks go straight to the Selection.
 * Typing goes to the TypedEntry, whose chosen chain is then replayed into the Selection one click
 * per cell. Whether typing is in progress decides what checkable and word report. press tries a
 * key first as a shortcut, then as a letter, then with Ctrl, then as an editing key, and returns
 * what the owner must do.
 */
#include "game/chain_entry.h"

namespace {
// Virtual-key codes of the keys typing uses.
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
}  // namespace

ChainEntry::ChainEntry(const board::Letters& letters, QString& path)
    : m_letters(letters), m_selection(path), m_typed(letters) {}

QString ChainEntry::letterOf(int cell) const {
    return QString(QLatin1Char(m_letters[static_cast<std::size_t>(cell)]));
}

bool ChainEntry::click(int cell) {
    if (cell < board::kFirstCell || cell > board::kLastCell)
        return false;
    // On an unlocked board a click ends typing: the typed text is dropped even when the click then
    // changes nothing.
    if (!m_selection.locked())
        m_typed.clear();
    const Selection::Click result = m_selection.click(cell, letterOf(cell));
    return result != Selection::Click::Ignored && result != Selection::Click::InPath;
}

void ChainEntry::showTyped() {
    // The selection is rebuilt from nothing, one click per cell, so a typed chain passes the same
    // rules as a clicked one.
    m_selection.clear();
    for (int cell : m_typed.chain()) m_selection.click(cell, letterOf(cell));
}

bool ChainEntry::type(QChar letter) {
    if (m_selection.locked() || TypedEntry::boardSpelling(letter).isEmpty())
        return false;
    // Typing on after clicks extends the clicked chain.
    if (!m_typed.typing() && !m_selection.path().isEmpty())
        m_typed.startFrom(board::splitPath(m_selection.path()));
    m_typed.type(letter);
    showTyped();
    return true;
}

bool ChainEntry::takeBack() {
    if (m_selection.locked() || !m_typed.takeBack())
        return false;
    showTyped();
    return true;
}

bool ChainEntry::cycle() {
    if (m_selection.locked() || !m_typed.cycle())
        return false;
    showTyped();
    return true;
}

void ChainEntry::clear() {
    m_selection.clear();
    m_typed.clear();
}

bool ChainEntry::checkable() const {
    // While typing, the selection is not consulted; otherwise any clicked cell makes the chain
    // checkable.
    return m_typed.typing() ? m_typed.onBoard() : !m_selection.path().isEmpty();
}

QString ChainEntry::word() const {
    return m_typed.typing() ? m_typed.text() : m_selection.word();
}

ChainEntry::Action ChainEntry::shortcut(int code, int checkKey, int clearKey) {
    // A key without a code never matches, so a check or clear key set to 0 cannot be set off by
    // such a key.
    if (code == 0)
        return Action::None;
    if (code == checkKey)
        return Action::Check;
    if (code == clearKey) {
        clear();
        return Action::Changed;
    }
    return Action::None;
}

ChainEntry::Action ChainEntry::press(const Key& key, int checkKey, int clearKey) {
    if (m_selection.locked())
        return Action::None;
    // Only a key that types exactly one character can count as a letter, and Ctrl rules that out
    // on the next line.
    const QChar typed = key.text.size() == 1 ? key.text.at(0) : QChar();
    const bool letter = !key.control && !TypedEntry::boardSpelling(typed).isEmpty();
    const bool isShortcut = key.code != 0 && (key.code == checkKey || key.code == clearKey);
    const bool clickedChain = !m_typed.typing() && !m_selection.path().isEmpty();
    // With P as the check key: P while a clicked chain is selected checks it; P while typing, or
    // with nothing selected, falls through and is typed.
    if (isShortcut && (!letter || clickedChain)) {
        // A typed text that is not on the board is not checked, as with Return.
        if (key.code == checkKey && m_typed.typing() && !m_typed.onBoard())
            return Action::None;
        return shortcut(key.code, checkKey, clearKey);
    }
    if (letter)
        return type(typed) ? Action::Changed : Action::None;
    if (key.control)
        return shortcut(key.code, checkKey, clearKey);
    switch (key.code) {
        case kReturn:
            return checkable() ? Action::Check : Action::None;
        case kBackspace:
            // Backspace while typing removes the last typed letter.
            if (m_typed.typing())
                return takeBack() ? Action::Changed : Action::None;
            // Without typing, clicking the chain's last cell again takes it back; with no chain,
            // lastCell is below 0 and nothing happens.
            return m_selection.lastCell() >= 0 && click(m_selection.lastCell()) ? Action::Changed
                                                                                : Action::None;
        case kTab:
            return cycle() ? Action::Changed : Action::None;
        case kEscape:
            // With nothing to clear the result is None, so the owner does not draw again.
            if (!m_typed.typing() && m_selection.path().isEmpty())
                return Action::None;
            clear();
            return Action::Changed;
        default:
            return shortcut(key.code, checkKey, clearKey);
    }
}
