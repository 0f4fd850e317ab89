/*
 * Implements a turn as operations that each return an Outcome, telling the board screen what to
 * redraw and which timer to start or stop. The shared mdl_variable holds the turn's persisted
 * data: brett, loesungen, players and key settings. m_letters is the dealt board and m_shown what
 * the cells display; the two differ only during the shuffle. open() must run first, since it
 * creates m_check and m_clock, and check and clockTick do nothing while these are empty. The
 * selection's lock serves as the turn-over flag: zug_beenden sets it and zug_beendet reads it.
 */
#include "game/turn.h"

#include "game/board_dealer.h"
#include "game/board_number.h"
#include "game/mdl_sprache.h"
#include "state/mdl_variable.h"
#include "state/random_source.h"

QString nextPlayerCaption(const mdl_variable& state, bool gameOver) {
    if (gameOver)
        return QStringLiteral("Zur Siegerehrung");
    const int player = state.aktueller_spieler;
    // A player number outside 1..kMaxPlayers yields an empty name.
    const QString name = player >= 1 && player <= limits::kMaxPlayers
                             ? state.spieler[static_cast<std::size_t>(player)].name
                             : QString();
    return QStringLiteral("Nächster Spieler: ") + name;
}

// m_letters is declared before m_entry, so it exists when the chain entry is given a reference to
// it.
Turn::Turn(mdl_variable& state, RandomSource& random, BoardDealer& dealer)
    : m_state(state), m_random(random), m_dealer(dealer), m_entry(m_letters, state.aktuelles_wort) {
    // Before the first board is dealt every cell shows "A".
    m_letters.fill('A');
    m_shown.fill('A');
}

Turn::Opening Turn::open() {
    mdl_variable& state = m_state;
    // From zero, the first "Freeplay beenden" click on this board ends the turn.
    state.freeplay_klicks = 0;
    m_random.seedFromClock();
    m_entry.selection().setLocked(false);
    // Replaces any earlier WordCheck, so the score starts again from the player's stored points.
    m_check.emplace(state);
    state.balkenschritt =
        TurnClock::balkenschritt(TurnClock::kBarWidth, state.minuten, state.sekunden);
    // A "Freeplay!" turn has no clock: it ends only by "Freeplay beenden".
    if (state.zeitwahl != limits::kFreeplay) {
        m_clock.emplace(state.minuten, state.sekunden);
        m_clock->setStep(state.balkenschritt);
    }

    Opening opening;
    const int player = state.aktueller_spieler;
    // An out-of-range player gets a default row, that is an empty name and no picture.
    const PlayerRow row = player >= 1 && player <= limits::kMaxPlayers
                              ? state.spieler[static_cast<std::size_t>(player)]
                              : PlayerRow{};
    opening.name = row.name;
    opening.round = QString::number(state.aktuelle_runde);
    opening.points = m_check->punkte();
    opening.picture = row.bild;
    opening.minuten = QString::number(state.minuten);
    opening.sekunden = QString::number(state.sekunden);
    opening.freeplay = state.zeitwahl == limits::kFreeplay;
    if (!opening.freeplay) {
        opening.countdown = Countdown{TurnClock::countdownText(state.minuten, state.sekunden),
                                      TurnClock::countdownUrgent(state.minuten, state.sekunden)};
    }
    return opening;
}

Language Turn::language() const {
    return m_state.sprache;
}

Turn::Outcome Turn::deal() {
    // The number returned by dealBoard is kept for the board caption shown at the end of the turn.
    m_boardNumber = m_state.dealBoard(board_number::randomNumber(m_random));
    m_dealer.deal(m_state.sprache, m_boardNumber, m_letters);
    for (int row = 1; row <= board::kRows; ++row) {
        for (int column = 0; column < board::kColumns; ++column) {
            // brett is indexed column first, with rows counted from 1.
            m_state.brett[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] =
                QString(QLatin1Char(letter(board::zellindex(row, column))));
        }
    }
    // Until the shuffle starts, the cells show the dealt letters.
    m_shown = m_letters;
    Outcome outcome;
    outcome.letters = true;
    return outcome;
}

SolutionList Turn::solve(const SolverIndex& index) {
    SolutionList solutions = findSolutions(m_letters, index);
    // Entry k of the solutions belongs to item k of the list; entry 0 stays empty.
    QStringList paths;
    paths.reserve(solutions.size() + 1);
    paths.append(QString());
    for (std::int32_t k = 0; k < solutions.size(); ++k) paths.append(solutions.path(k));
    m_state.loesungen = std::move(paths);
    return solutions;
}

Turn::Outcome Turn::shuffle() {
    // Only m_shown is randomised; m_letters stays as dealt.
    generateLetters(m_state.sprache, m_shown, m_random);
    Outcome outcome;
    outcome.letters = true;
    return outcome;
}

Turn::Outcome Turn::endShuffle() {
    m_shown = m_letters;
    Outcome outcome;
    outcome.letters = true;
    // The clock starts only once the shuffle show is over.
    if (m_state.zeitwahl != limits::kFreeplay)
        outcome.clock = Timer::Start;
    return outcome;
}

Turn::Outcome Turn::clickCell(int cell) {
    Outcome outcome;
    // The word is built from the board's real letters: during the shuffle show the captions
    // flicker, but the board the player plays (and the solver analysed) is the dealt one.
    // A click ends the typing; it acts on the selection as it stands.
    if (!m_entry.click(cell))
        return outcome;
    outcome.word = m_entry.word();
    outcome.looks = true;
    return outcome;
}

void Turn::clear(Outcome& outcome) {
    m_entry.clear();
    outcome.word = m_entry.word();
    outcome.looks = true;
}

Turn::Outcome Turn::clearSelection() {
    Outcome outcome;
    clear(outcome);
    return outcome;
}

void Turn::startFeedback(Outcome& outcome, int art) {
    m_feedback.start();
    outcome.feedback = Timer::Start;
    outcome.feedbackSeconds = QString::number(m_feedback.seconds());
    outcome.message = rueckmeldung(art, m_random);
}

Turn::Outcome Turn::check(const Lookup& lookup) {
    Outcome outcome;
    // Before open() there is no scorer, and nothing changes.
    if (!m_check)
        return outcome;
    const QString word = m_entry.selection().word();
    const WordCheck::Result result = m_check->check(word, lookup);
    // Only an accepted word scores and reports the solution items to mark found.
    if (result.outcome == WordCheck::Outcome::Right) {
        outcome.foundWord = word;
        outcome.markFound = result.solutions;
        outcome.points = m_check->punkte();
    }
    if (result.feedback)
        startFeedback(outcome, static_cast<int>(result.outcome));
    // Every check clears the selection afterwards, whatever the verdict.
    clear(outcome);
    return outcome;
}

Turn::Outcome Turn::key(int code, const Lookup& lookup) {
    // keyAction receives the turn-over flag, so keys do nothing once the board is locked.
    switch (keyAction(code, m_state.taste_pruefen, m_state.taste_loeschen, zug_beendet())) {
        case KeyAction::Check:
            return check(lookup);
        case KeyAction::Clear:
            return clearSelection();
        case KeyAction::None:
            break;
    }
    return {};
}

Turn::Outcome Turn::feedbackTick() {
    Outcome outcome;
    // A true tick ends the message display; the seconds shown are updated on every tick.
    if (m_feedback.tick()) {
        outcome.message = QString();
        outcome.feedback = Timer::Stop;
    }
    outcome.feedbackSeconds = QString::number(m_feedback.seconds());
    return outcome;
}

Turn::Outcome Turn::clockTick() {
    Outcome outcome;
    // No clock exists in "Freeplay!" mode or before open(), and a locked board stops the
    // countdown.
    if (!m_clock || zug_beendet())
        return outcome;
    const TurnClock::Tick tick = m_clock->tick();
    outcome.barWidth = m_clock->barWidth();
    outcome.minuten = QString::number(m_clock->minuten());
    outcome.sekunden = QString::number(m_clock->sekunden());
    outcome.countdown =
        Countdown{TurnClock::countdownText(m_clock->minuten(), m_clock->sekunden()),
                  TurnClock::countdownUrgent(m_clock->minuten(), m_clock->sekunden())};
    // A tick before time-up only updates the display.
    if (tick != TurnClock::Tick::TimeUp)
        return outcome;
    // Time up: the points go to the player who played, before the player advances.
    outcome.clock = Timer::Stop;
    if (m_check)
        m_check->punktevergabe();
    outcome.barVisible = false;
    // advancePlayer reports whether the game is over, which selects the "Zur Siegerehrung"
    // caption.
    m_spielVorbei = m_state.advancePlayer();
    zug_beenden(outcome);
    return outcome;
}

void Turn::zug_beenden(Outcome& outcome) {
    outcome.nextPlayerVisible = true;
    outcome.showSolutions = true;
    // From here on zug_beendet() is true: clicks are ignored, and clockTick, key and checkTyped do
    // nothing.
    m_entry.selection().setLocked(true);
    outcome.playButtons = false;
    outcome.nextPlayerCaption = nextPlayerCaption(m_state, m_spielVorbei);
    m_entry.selection().restAll();
    outcome.looks = true;
    outcome.boardCaption = board_number::caption(m_boardNumber);
    outcome.worksheetButton = true;
}

Turn::Outcome Turn::endFreeplay() {
    Outcome outcome;
    // open() sets the count to 0, so only the first click on each board ends the turn.
    if (m_state.freeplay_klicks == 0) {
        // The board is locked and shows every solution; no points are stored and the player
        // and round stay, so there is no next player to offer.
        zug_beenden(outcome);
        outcome.nextPlayerVisible = false;
        ++m_state.freeplay_klicks;
        return outcome;
    }
    // Later clicks only ask; leaving happens in confirmFreeplayEnd.
    outcome.askFreeplayEnd = true;
    return outcome;
}

Turn::Outcome Turn::confirmFreeplayEnd() {
    m_state.clearTurnData();
    Outcome outcome;
    outcome.leaveToMenu = true;
    return outcome;
}

Turn::Outcome Turn::showSolution(int entry) {
    Outcome outcome;
    // Entry 0 is the empty item of loesungen and is rejected along with entries past the end.
    if (entry < 1 || entry > m_state.loesungen_anzahl())
        return outcome;
    m_entry.selection().restAll();
    outcome.looks = true;
    // Reveal gets the chain's path, and each revealTick draws one further cell.
    m_reveal.start(m_state.loesungen.at(entry));
    outcome.reveal = Timer::Start;
    return outcome;
}

Turn::Outcome Turn::revealTick() {
    Outcome outcome;
    const std::optional<int> cell = m_reveal.tick();
    // When no cells are left, the screen is told to stop the reveal timer.
    if (!cell) {
        outcome.reveal = Timer::Stop;
        return outcome;
    }
    m_entry.selection().setLook(*cell, CellLook::Selected);
    outcome.looks = true;
    return outcome;
}

// ---- typed entry ----

void Turn::showEntry(Outcome& outcome) {
    outcome.looks = true;
    outcome.word = m_entry.word();
    outcome.wordOffBoard = m_entry.wordOffBoard();
}

Turn::Outcome Turn::typeLetter(QChar typed) {
    Outcome outcome;
    // A false return means nothing changed, and the Outcome stays empty.
    if (m_entry.type(typed))
        showEntry(outcome);
    return outcome;
}

Turn::Outcome Turn::takeBackTyped() {
    Outcome outcome;
    if (m_entry.takeBack())
        showEntry(outcome);
    return outcome;
}

Turn::Outcome Turn::cycleChain() {
    Outcome outcome;
    if (m_entry.cycle())
        showEntry(outcome);
    return outcome;
}

Turn::Outcome Turn::checkTyped(const Lookup& lookup) {
    // While the typed text is not on the board, nothing is checked and it can still be corrected.
    if (zug_beendet() || !m_entry.typed().onBoard())
        return {};
    return check(lookup);
}

Turn::Outcome Turn::press(const KeyPress& key, const Lookup& lookup) {
    Outcome outcome;
    // The shortcut keys come from the shared state, so the same settings apply to typing and to
    // key().
    switch (m_entry.press({key.code, key.text, key.control}, m_state.taste_pruefen,
                          m_state.taste_loeschen)) {
        case ChainEntry::Action::Check:
            return check(lookup);
        case ChainEntry::Action::Changed:
            showEntry(outcome);
            break;
        case ChainEntry::Action::None:
            break;
    }
    return outcome;
}
