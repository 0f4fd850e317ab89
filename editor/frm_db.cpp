/*
 * The dictionary editor screen: a language choice, a word box with add and delete buttons, the
 * word grid, the teacher's tools, and a blocklist panel that takes the grid's place. Every action
 * is handed to the DictionaryEditor the screen owns. The grid and its model read that editor's row
 * set directly, so after each action that can change rows the screen calls refresh on the grid.
 * After each blocklist change, fillBlocklist rebuilds the list. Messages and questions go through
 * the context's message service. showBlocklist shows either the grid or the panel, never both.
 */
#include "editor/frm_db.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

#include "data/rowset_model.h"
#include "data/schema.h"
#include "editor/dictionary_editor.h"
#include "ui/dark_style.h"
#include "ui/data_grid_widget.h"
#include "ui/file_dialogs.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/plain_label.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"

namespace schema = data::schema;

namespace {
// Only the window-text role of a copy of the widget's palette is changed, so the widget keeps its
// other colours.
void whiteText(QWidget* widget) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(p);
}

// Where the grid stands; the blocklist panel takes its place. The teacher's tools are in a row
// below, inside the same frame of the background.
constexpr int kRightLeft = 6000;
// Values go through tw() like every other position here. The hint label below is sized to end at
// kRightTop + kRightHeight = 900 + 8400 = 9300, the grid's bottom. kToolsTop = 9500 leaves 200
// between that bottom and the tool row.
constexpr int kRightTop = 900;
constexpr int kRightWidth = 8400;
constexpr int kRightHeight = 8400;
constexpr int kToolsTop = 9500;

// Foreground of lifted entries in the blocklist list, set in fillBlocklist; added entries take the
// style's accent colour instead.
const QColor kLiftedText{150, 150, 150};

// Added and Lifted entries get a suffix naming their kind. Shipped breaks out of the switch to the
// bare entry, as does any kind the switch does not name.
QString entryCaption(const data::BlocklistEntry& entry) {
    switch (entry.kind) {
        case data::BlocklistEntry::Kind::Added:
            return entry.entry + QStringLiteral("   (eigener Eintrag)");
        case data::BlocklistEntry::Kind::Lifted:
            return entry.entry + QStringLiteral("   (freigegeben)");
        case data::BlocklistEntry::Kind::Shipped:
            break;
    }
    return entry.entry;
}

// Rows of the word grid, in design pixels: Arial 12 and three pixels above and below.
constexpr int kGridRowHeight = 25;

// Shared by the import and the export dialogs: text files first, all files as the second choice.
const QString kTextFilter = QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)");
}  // namespace

// m_editor is built in the initialiser list, before the body, because the grid made in the body is
// given the editor's rows.
frm_db::frm_db(ScreenContext& context)
    : Screen(context, ScreenId::frm_db, QStringLiteral("Pelunar - Datenbank erweitern")),
      m_editor(std::make_unique<DictionaryEditor>(context.data, context.programFolder)) {
    setObjectName(QStringLiteral("frm_db"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QLatin1String(media::kBackgroundEditor));

    Option1 = new QRadioButton(QStringLiteral("Deutsch"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    design::setFont(Option1, impactFont(16));
    design::place(Option1, tw(900), tw(1200), tw(2400), tw(500));
    // Checked before the toggled connections exist, so this does not open a dictionary; load()
    // does that.
    Option1->setChecked(true);
    whiteText(Option1);
    dark_style::optionButton(Option1);
    Option2 = new QRadioButton(QStringLiteral("Englisch"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    design::setFont(Option2, impactFont(16));
    design::place(Option2, tw(900), tw(1800), tw(2400), tw(500));
    whiteText(Option2);
    dark_style::optionButton(Option2);
    // The two radio buttons share a parent and exclude each other. A switch also fires
    // toggled(false) on the other button, which the check here ignores, so each switch opens the
    // language once.
    connect(Option1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            openLanguage(QLatin1String(schema::kDeutsch));
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            openLanguage(QLatin1String(schema::kEnglish));
    });

    Label1 = new PlainLabel(QStringLiteral("Neues Wort:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    design::setFont(Label1, impactFont(16));
    design::place(Label1, tw(900), tw(3000), tw(2400), tw(500));
    whiteText(Label1);

    txt_neueswort = new QLineEdit(this);
    txt_neueswort->setObjectName(QStringLiteral("txt_neueswort"));
    design::setFont(txt_neueswort, arialFont(14));
    design::place(txt_neueswort, tw(900), tw(3600), tw(4200), tw(480));
    design::setTextMargins(txt_neueswort, QMargins(4, 0, 4, 0));
    connect(txt_neueswort, &QLineEdit::textChanged, this, &frm_db::txt_neueswort_Change);

    // Buttons of the left column: all 4200 wide and 700 high. Their tops step by 900 (4400, 5300),
    // leaving 200 between them.
    auto button = [this](const char* name, const QString& text, int left, int top) {
        auto* b = new LabelButton(text, this);
        b->setObjectName(QLatin1String(name));
        design::setFont(b, impactFont(20));
        design::place(b, tw(left), tw(top), tw(4200), tw(700));
        return b;
    };
    cmd_eintrag = button("cmd_eintrag", QStringLiteral("Wort eintragen"), 900, 4400);
    lbl_loeschen = button("lbl_loeschen", QStringLiteral("Wort löschen"), 900, 5300);
    cmd_anleitung = button("cmd_anleitung", QStringLiteral("zurück zur Anleitung"), 900, 9300);
    lbl_ende = button("lbl_ende", QStringLiteral("Spiel beenden"), 900, 10200);
    connect(cmd_eintrag, &LabelButton::clicked, this, &frm_db::cmd_eintrag_Click);
    connect(lbl_loeschen, &LabelButton::clicked, this, &frm_db::lbl_loeschen_Click);
    connect(cmd_anleitung, &LabelButton::clicked, this, &frm_db::cmd_anleitung_Click);
    connect(lbl_ende, &LabelButton::clicked, this, &frm_db::lbl_ende_Click);

    // The teacher's tools: smaller, below the word list.
    auto tool = [this](const char* name, const QString& text, int left, int top, int width) {
        auto* b = new LabelButton(text, this);
        b->setObjectName(QLatin1String(name));
        design::setFont(b, impactFont(16));
        design::place(b, tw(left), tw(top), tw(width), tw(560));
        return b;
    };
    // Export starts 4300 to the right: 6000 + 4300 = 10300, which is 200 after import's 4100
    // width. The blocklist button sits one row (600) lower.
    cmd_importieren = tool("cmd_importieren", QStringLiteral("Wortliste importieren"), kRightLeft,
                           kToolsTop, 4100);
    cmd_exportieren = tool("cmd_exportieren", QStringLiteral("Wörterbuch exportieren"),
                           kRightLeft + 4300, kToolsTop, 4100);
    cmd_sperrliste = tool("cmd_sperrliste", QStringLiteral("Sperrliste bearbeiten"), kRightLeft,
                          kToolsTop + 600, 4100);
    connect(cmd_importieren, &LabelButton::clicked, this, &frm_db::cmd_importieren_Click);
    connect(cmd_exportieren, &LabelButton::clicked, this, &frm_db::cmd_exportieren_Click);
    connect(cmd_sperrliste, &LabelButton::clicked, this, &frm_db::cmd_sperrliste_Click);

    // The grid and its model both work on the editor's row set, which must live as long as the
    // grid; see the destructor.
    DataGrid1 = new DataGridWidget(m_editor->rows(), new data::RowSetModel(m_editor->rows()), this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    design::setFont(DataGrid1, arialFont(12));
    design::place(DataGrid1, tw(kRightLeft), tw(kRightTop), tw(kRightWidth), tw(kRightHeight));
    // One row of the grid's font with a little air.
    design::setRowHeight(DataGrid1, kGridRowHeight);
    dark_style::darkGrid(DataGrid1);

    // The blocklist panel, in the grid's place; direct children of the screen like every
    // control, so that they scale with it.
    lbl_sperrliste = new PlainLabel(this);
    lbl_sperrliste->setObjectName(QStringLiteral("lbl_sperrliste"));
    design::setFont(lbl_sperrliste, impactFont(16));
    design::place(lbl_sperrliste, tw(kRightLeft), tw(kRightTop), tw(kRightWidth), tw(500));
    whiteText(lbl_sperrliste);

    // The list runs from 900 + 600 = 1500 down to 1500 + 5100 = 6600, leaving 200 above the entry
    // box at 6800.
    lst_sperrliste = new QListWidget(this);
    lst_sperrliste->setObjectName(QStringLiteral("lst_sperrliste"));
    design::setFont(lst_sperrliste, arialFont(12));
    design::place(lst_sperrliste, tw(kRightLeft), tw(kRightTop + 600), tw(kRightWidth), tw(5100));
    lst_sperrliste->setSelectionMode(QAbstractItemView::SingleSelection);
    dark_style::darkList(lst_sperrliste);
    connect(lst_sperrliste, &QListWidget::itemClicked, this, &frm_db::lst_sperrliste_Click);

    txt_sperrwort = new QLineEdit(this);
    txt_sperrwort->setObjectName(QStringLiteral("txt_sperrwort"));
    design::setFont(txt_sperrwort, arialFont(14));
    design::place(txt_sperrwort, tw(kRightLeft), tw(6800), tw(4200), tw(480));
    design::setTextMargins(txt_sperrwort, QMargins(4, 0, 4, 0));
    connect(txt_sperrwort, &QLineEdit::textChanged, this, &frm_db::txt_sperrwort_Change);

    // Sperren begins 300 after the entry box's right edge (6000 + 4200 = 10200). Freigeben ends at
    // 12400 + 2000 = 14400, the grid's right edge (6000 + 8400). A top of 6760 with height 560
    // centres the buttons on the 480-high box at 6800: both centres lie at 7040.
    cmd_sperren = tool("cmd_sperren", QStringLiteral("Sperren"), 10500, 6760, 1800);
    cmd_freigeben = tool("cmd_freigeben", QStringLiteral("Freigeben"), 12400, 6760, 2000);
    cmd_bereinigen =
        tool("cmd_bereinigen", QStringLiteral("Wörterbuch bereinigen"), kRightLeft, 7450, 5000);
    connect(cmd_sperren, &LabelButton::clicked, this, &frm_db::cmd_sperren_Click);
    connect(cmd_freigeben, &LabelButton::clicked, this, &frm_db::cmd_freigeben_Click);
    connect(cmd_bereinigen, &LabelButton::clicked, this, &frm_db::cmd_bereinigen_Click);

    lbl_sperrhinweis = new PlainLabel(this);
    lbl_sperrhinweis->setObjectName(QStringLiteral("lbl_sperrhinweis"));
    design::setFont(lbl_sperrhinweis, arialFont(11));
    lbl_sperrhinweis->setWordWrap(true);
    lbl_sperrhinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Height 900 + 8400 − 8150 = 1150, so the hint ends at the grid's bottom, 9300.
    design::place(lbl_sperrhinweis, tw(kRightLeft), tw(8150), tw(kRightWidth),
                  tw(kRightTop + kRightHeight - 8150));
    whiteText(lbl_sperrhinweis);

    // showBlocklist toggles these controls as a group. They start hidden, so the grid shows first.
    m_panel = {lbl_sperrliste, lst_sperrliste, txt_sperrwort,   cmd_sperren,
               cmd_freigeben,  cmd_bereinigen, lbl_sperrhinweis};
    for (QWidget* control : m_panel) control->hide();

    txt_neueswort->setFocus();
}

// The grid reads from the editor's rows: it goes first.
frm_db::~frm_db() {
    // Members such as m_editor are destroyed after this body but before the QWidget base deletes
    // its children. Without this explicit delete, the grid would still exist after the rows it
    // reads are gone.
    delete DataGrid1;
}

// Opens German to match Option1, which the constructor checked without firing the open.
void frm_db::load() {
    openLanguage(QLatin1String(schema::kDeutsch));
}

// Leaving closes the rows; the next load() opens them again.
void frm_db::leave() {
    m_editor->rows().close();
}

QString frm_db::db_sprache() const {
    return m_editor->db_sprache();
}

// A plain message with the service's default buttons; the answer is ignored.
void frm_db::tell(const QString& text, const QString& title, MsgIcon icon) {
    MsgRequest request;
    request.text = text;
    request.title = title;
    request.icon = icon;
    ctx.messages.ask(this, request);
}

// Yes/No with No as the default, so pressing Enter declines. The result is true only for Yes.
bool frm_db::confirm(const QString& text, const QString& title, MsgIcon icon) {
    MsgRequest request;
    request.text = text;
    request.title = title;
    request.buttons = MsgButtons::YesNo;
    request.defaultButton = MsgAnswer::No;
    request.icon = icon;
    return ctx.messages.ask(this, request) == MsgAnswer::Yes;
}

// The grid and the blocklist are refreshed even when opening fails, so they show the editor's
// state after the failure. Only a failure produces a message.
void frm_db::openLanguage(const QString& sprache) {
    const data::Status opened = m_editor->open(sprache);
    DataGrid1->refresh();
    fillBlocklist();
    if (!opened) {
        tell(QStringLiteral("Das Wörterbuch konnte nicht geöffnet werden.\n\n%1")
                 .arg(opened.error()),
             QStringLiteral("Wörterbuch"), MsgIcon::Exclamation);
    }
}

// Runs on every change of the box, including the setText in cmd_eintrag_Click.
void frm_db::txt_neueswort_Change(const QString& text) {
    m_editor->search(text);
}

void frm_db::cmd_eintrag_Click() {
    const QString typed = txt_neueswort->text();
    // The box shows the word in upper case first; its search brings a stored word into view.
    txt_neueswort->setText(m_editor->convert(typed));
    // add is given the typed text, not the converted one, because it converts the text itself.
    DictionaryEditor::AddResult result = m_editor->add(typed);
    // For a blocked word, the teacher chooses. No empties the box and stores nothing. Yes calls
    // addDespiteBlocklist, which lifts the word in the overlay, so the list is refilled.
    if (result.outcome == DictionaryEditor::AddOutcome::Blocked) {
        if (!confirm(result.text, result.title, MsgIcon::Exclamation)) {
            txt_neueswort->clear();
            return;
        }
        result = m_editor->addDespiteBlocklist(typed);
        fillBlocklist();
    }
    // Only Refused and Failed are shown with a warning icon. Added and Duplicate are shown
    // plainly, and so is the outcome after a confirmed blocked word unless it failed.
    const bool refused = result.outcome == DictionaryEditor::AddOutcome::Refused ||
                         result.outcome == DictionaryEditor::AddOutcome::Failed;
    tell(result.text, result.title, refused ? MsgIcon::Exclamation : MsgIcon::None);
    // An added or known word clears the box; a refused one stays there to be corrected.
    if (!refused)
        txt_neueswort->clear();
}

// isVisibleTo(this) asks whether the grid is shown within the screen, independent of whether the
// screen itself is visible.
void frm_db::lbl_loeschen_Click() {
    // The button belongs to the dictionary: in the blocklist panel it is disabled, and a click
    // that reaches it there all the same does nothing.
    if (!m_editor->hasCurrent() || !DataGrid1->isVisibleTo(this))
        return;
    // The question names the word, so a word selected long ago is not deleted unseen.
    if (!confirm(QStringLiteral("Wollen Sie das Wort „%1“ wirklich löschen?")
                     .arg(m_editor->currentWord()),
                 QString(), MsgIcon::Exclamation))
        return;
    // The status is scoped to the if, so its error is shown only when the delete failed.
    if (const data::Status deleted = m_editor->deleteCurrent(); !deleted) {
        tell(QStringLiteral("Das Wort konnte nicht gelöscht werden.\n\n%1").arg(deleted.error()),
             QStringLiteral("Wörterbuch"), MsgIcon::Exclamation);
    }
}

// An empty path means the dialog was cancelled. The grid is refreshed whatever the report says,
// then the summary is shown.
void frm_db::cmd_importieren_Click() {
    const QString file = ctx.fileDialogs.openFile(
        this, QStringLiteral("Wortliste importieren (ein Wort je Zeile)"), kTextFilter);
    if (file.isEmpty())
        return;
    const DictionaryEditor::Report report = m_editor->importList(file);
    DataGrid1->refresh();
    tell(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
}

void frm_db::cmd_exportieren_Click() {
    // For the language "deutsch" the suggestion is "deutsch-woerter.txt" in the home folder.
    const QString suggested =
        QDir::home().filePath(QStringLiteral("%1-woerter.txt").arg(m_editor->db_sprache()));
    const QString file = ctx.fileDialogs.saveFile(this, QStringLiteral("Wörterbuch exportieren"),
                                                  suggested, kTextFilter);
    if (file.isEmpty())
        return;
    const DictionaryEditor::Report report = m_editor->exportTo(file);
    tell(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
}

// A visible grid means the panel is hidden, so true switches to the panel and false switches back.
void frm_db::cmd_sperrliste_Click() {
    showBlocklist(DataGrid1->isVisibleTo(this));
}

// The button's text names the view it leads to, and focus goes to the entry box of the view now
// shown.
void frm_db::showBlocklist(bool shown) {
    DataGrid1->setVisible(!shown);
    for (QWidget* control : m_panel) control->setVisible(shown);
    // "Wort löschen" deletes the grid's word, which the panel hides.
    lbl_loeschen->setEnabled(!shown);
    cmd_sperrliste->setText(shown ? QStringLiteral("zurück zum Wörterbuch")
                                  : QStringLiteral("Sperrliste bearbeiten"));
    if (shown)
        txt_sperrwort->setFocus();
    else
        txt_neueswort->setFocus();
}

// Any language other than kDeutsch is labelled English, including the empty language after a
// failed open.
void frm_db::fillBlocklist() {
    const bool german = m_editor->db_sprache() == QLatin1String(schema::kDeutsch);
    lbl_sperrliste->setText(german ? QStringLiteral("Sperrliste Deutsch")
                                   : QStringLiteral("Sperrliste Englisch"));
    // The list's signals stay blocked while it is cleared and rebuilt.
    const QSignalBlocker blocker(lst_sperrliste);
    lst_sperrliste->clear();
    const data::Status& status = m_editor->blocklistStatus();
    // Blocking, lifting and cleaning all refuse without a readable blocklist. When the list cannot
    // be read, these buttons are disabled, the list stays empty and the hint shows the error.
    cmd_sperren->setEnabled(status.ok());
    cmd_freigeben->setEnabled(status.ok());
    cmd_bereinigen->setEnabled(status.ok());
    if (!status) {
        lbl_sperrhinweis->setText(
            QStringLiteral("Die Sperrliste konnte nicht gelesen werden: %1").arg(status.error()));
        return;
    }
    // The bare entry is kept in UserRole, without the caption's suffix. The search and the click
    // read this value, not the shown text.
    for (const data::BlocklistEntry& entry : m_editor->blocklist().entries()) {
        auto* item = new QListWidgetItem(entryCaption(entry), lst_sperrliste);
        item->setData(Qt::UserRole, entry.entry);
        if (entry.kind == data::BlocklistEntry::Kind::Added)
            item->setForeground(dark_style::kAccent);
        else if (entry.kind == data::BlocklistEntry::Kind::Lifted)
            item->setForeground(kLiftedText);
    }
    // The hint names the overlay as "<language>-blocklist.txt", built from the open language.
    lbl_sperrhinweis->setText(
        QStringLiteral(
            "Gesperrte Wörter lässt ein Import aus, und die Bereinigung entfernt sie aus dem "
            "Wörterbuch. WORT* steht für alle Formen eines Wortes. Ihre Änderungen stehen in "
            "„%1-blocklist.txt“ im Spielordner.")
            .arg(m_editor->db_sprache()));
}

// Empty text leaves the selection as it is.
void frm_db::txt_sperrwort_Change(const QString& text) {
    if (text.isEmpty())
        return;
    // Like the word box: the first entry that begins with the typed text comes into view.
    QString wanted = m_editor->convert(text.trimmed());
    // A stem such as "WORT*" is searched without its star, so it finds both the stem entry and
    // words that begin with it.
    if (wanted.endsWith(QLatin1Char('*')))
        wanted.chop(1);
    for (int row = 0; row < lst_sperrliste->count(); ++row) {
        QListWidgetItem* item = lst_sperrliste->item(row);
        if (item->data(Qt::UserRole).toString().startsWith(wanted)) {
            // Blocked so that moving the current item emits none of the list's signals.
            const QSignalBlocker blocker(lst_sperrliste);
            lst_sperrliste->setCurrentItem(item);
            lst_sperrliste->scrollToItem(item);
            return;
        }
    }
    // Without a match nothing stays selected.
    lst_sperrliste->clearSelection();
}

// The blocker stops textChanged, so copying the entry into the box does not run
// txt_sperrwort_Change.
void frm_db::lst_sperrliste_Click() {
    const QListWidgetItem* item = lst_sperrliste->currentItem();
    if (!item)
        return;
    const QSignalBlocker blocker(txt_sperrwort);
    txt_sperrwort->setText(item->data(Qt::UserRole).toString());
}

// block deletes the words it blocks from the dictionary, so the grid is refreshed as well as the
// list. The box is cleared only on success, so a refused entry stays to be corrected.
void frm_db::cmd_sperren_Click() {
    const DictionaryEditor::Report report = m_editor->block(txt_sperrwort->text());
    DataGrid1->refresh();
    fillBlocklist();
    tell(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
    if (report.ok)
        txt_sperrwort->clear();
}

// Lifting leaves the dictionary unchanged, so only the list is refreshed.
void frm_db::cmd_freigeben_Click() {
    const DictionaryEditor::Report report = m_editor->lift(txt_sperrwort->text());
    fillBlocklist();
    tell(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
    if (report.ok)
        txt_sperrwort->clear();
}

// needed is false when there is nothing to remove or the clean is refused. In that case the
// preview's text is the whole answer, with its icon chosen by ok.
void frm_db::cmd_bereinigen_Click() {
    bool needed = false;
    const DictionaryEditor::Report preview = m_editor->cleanPreview(needed);
    if (!needed) {
        tell(preview.text, preview.title, preview.ok ? MsgIcon::None : MsgIcon::Exclamation);
        return;
    }
    // The clean runs only after Yes to the preview's question. The grid is then refreshed to show
    // the removals.
    if (!confirm(preview.text, preview.title, MsgIcon::Question))
        return;
    const DictionaryEditor::Report report = m_editor->clean();
    DataGrid1->refresh();
    tell(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
}

// The instruction screen is shown before this one is closed.
void frm_db::cmd_anleitung_Click() {
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_db);
}

// Ends the game from the host.
void frm_db::lbl_ende_Click() {
    ctx.host.quit();
}
