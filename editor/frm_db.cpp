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

namespace schema = data::schema;

namespace {
void whiteText(QWidget* widget) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(p);
}

// Where the grid stands; the blocklist panel takes its place. The teacher's tools are in a row
// below, inside the same frame of the background.
constexpr int kRightLeft = 6000;
constexpr int kRightTop = 900;
constexpr int kRightWidth = 8400;
constexpr int kRightHeight = 8400;
constexpr int kToolsTop = 9500;

const QColor kLiftedText{150, 150, 150};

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

const QString kTextFilter = QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)");
}  // namespace

frm_db::frm_db(ScreenContext& context)
    : Screen(context, ScreenId::frm_db, QStringLiteral("Pelunar - Datenbank erweitern")),
      m_editor(std::make_unique<DictionaryEditor>(context.data, context.programFolder)) {
    setObjectName(QStringLiteral("frm_db"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QLatin1String(media::kBackgroundEditor));

    m_Option1 = new QRadioButton(QStringLiteral("Deutsch"), this);
    m_Option1->setObjectName(QStringLiteral("Option1"));
    m_Option1->setFont(impactFont(16));
    m_Option1->setGeometry(tw(900), tw(1200), tw(2400), tw(500));
    m_Option1->setChecked(true);
    whiteText(m_Option1);
    dark_style::optionButton(m_Option1);
    m_Option2 = new QRadioButton(QStringLiteral("Englisch"), this);
    m_Option2->setObjectName(QStringLiteral("Option2"));
    m_Option2->setFont(impactFont(16));
    m_Option2->setGeometry(tw(900), tw(1800), tw(2400), tw(500));
    whiteText(m_Option2);
    dark_style::optionButton(m_Option2);
    connect(m_Option1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            sprache_oeffnen(QLatin1String(schema::kDeutsch));
    });
    connect(m_Option2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            sprache_oeffnen(QLatin1String(schema::kEnglish));
    });

    m_Label1 = new PlainLabel(QStringLiteral("Neues Wort:"), this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setFont(impactFont(16));
    m_Label1->setGeometry(tw(900), tw(3000), tw(2400), tw(500));
    whiteText(m_Label1);

    m_txt_neueswort = new QLineEdit(this);
    m_txt_neueswort->setObjectName(QStringLiteral("txt_neueswort"));
    m_txt_neueswort->setFont(arialFont(14));
    m_txt_neueswort->setGeometry(tw(900), tw(3600), tw(4200), tw(480));
    m_txt_neueswort->setTextMargins(4, 0, 4, 0);
    connect(m_txt_neueswort, &QLineEdit::textChanged, this, &frm_db::txt_neueswort_change);

    auto button = [this](const char* name, const QString& text, int left, int top) {
        auto* b = new LabelButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(impactFont(20));
        b->setGeometry(tw(left), tw(top), tw(4200), tw(700));
        return b;
    };
    m_cmd_eintrag = button("cmd_eintrag", QStringLiteral("Wort eintragen"), 900, 4400);
    m_lbl_loeschen = button("lbl_loeschen", QStringLiteral("Wort löschen"), 900, 5300);
    m_cmd_anleitung = button("cmd_anleitung", QStringLiteral("zurück zur Anleitung"), 900, 9300);
    m_lbl_ende = button("lbl_ende", QStringLiteral("Spiel beenden"), 900, 10200);
    connect(m_cmd_eintrag, &LabelButton::clicked, this, &frm_db::cmd_eintrag_click);
    connect(m_lbl_loeschen, &LabelButton::clicked, this, &frm_db::lbl_loeschen_click);
    connect(m_cmd_anleitung, &LabelButton::clicked, this, &frm_db::cmd_anleitung_click);
    connect(m_lbl_ende, &LabelButton::clicked, this, &frm_db::lbl_ende_click);

    // The teacher's tools: smaller, below the word list.
    auto tool = [this](const char* name, const QString& text, int left, int top, int width) {
        auto* b = new LabelButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(impactFont(16));
        b->setGeometry(tw(left), tw(top), tw(width), tw(560));
        return b;
    };
    m_cmd_importieren = tool("cmd_importieren", QStringLiteral("Wortliste importieren"), kRightLeft,
                             kToolsTop, 4100);
    m_cmd_exportieren = tool("cmd_exportieren", QStringLiteral("Wörterbuch exportieren"),
                             kRightLeft + 4300, kToolsTop, 4100);
    m_cmd_sperrliste = tool("cmd_sperrliste", QStringLiteral("Sperrliste bearbeiten"), kRightLeft,
                            kToolsTop + 600, 4100);
    connect(m_cmd_importieren, &LabelButton::clicked, this, &frm_db::cmd_importieren_click);
    connect(m_cmd_exportieren, &LabelButton::clicked, this, &frm_db::cmd_exportieren_click);
    connect(m_cmd_sperrliste, &LabelButton::clicked, this, &frm_db::cmd_sperrliste_click);

    m_DataGrid1 =
        new DataGridWidget(m_editor->rows(), new data::RowSetModel(m_editor->rows()), this);
    m_DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    m_DataGrid1->setFont(arialFont(12));
    m_DataGrid1->setGeometry(tw(kRightLeft), tw(kRightTop), tw(kRightWidth), tw(kRightHeight));
    dark_style::darkGrid(m_DataGrid1);

    // The blocklist panel, in the grid's place; direct children of the screen like every
    // control, so that they scale with it.
    m_lbl_sperrliste = new PlainLabel(this);
    m_lbl_sperrliste->setObjectName(QStringLiteral("lbl_sperrliste"));
    m_lbl_sperrliste->setFont(impactFont(16));
    m_lbl_sperrliste->setGeometry(tw(kRightLeft), tw(kRightTop), tw(kRightWidth), tw(500));
    whiteText(m_lbl_sperrliste);

    m_lst_sperrliste = new QListWidget(this);
    m_lst_sperrliste->setObjectName(QStringLiteral("lst_sperrliste"));
    m_lst_sperrliste->setFont(arialFont(12));
    m_lst_sperrliste->setGeometry(tw(kRightLeft), tw(kRightTop + 600), tw(kRightWidth), tw(5100));
    m_lst_sperrliste->setSelectionMode(QAbstractItemView::SingleSelection);
    dark_style::darkList(m_lst_sperrliste);
    connect(m_lst_sperrliste, &QListWidget::itemClicked, this, &frm_db::lst_sperrliste_click);

    m_txt_sperrwort = new QLineEdit(this);
    m_txt_sperrwort->setObjectName(QStringLiteral("txt_sperrwort"));
    m_txt_sperrwort->setFont(arialFont(14));
    m_txt_sperrwort->setGeometry(tw(kRightLeft), tw(6800), tw(4200), tw(480));
    m_txt_sperrwort->setTextMargins(4, 0, 4, 0);
    connect(m_txt_sperrwort, &QLineEdit::textChanged, this, &frm_db::txt_sperrwort_change);

    m_cmd_sperren = tool("cmd_sperren", QStringLiteral("Sperren"), 10500, 6760, 1800);
    m_cmd_freigeben = tool("cmd_freigeben", QStringLiteral("Freigeben"), 12400, 6760, 2000);
    m_cmd_bereinigen =
        tool("cmd_bereinigen", QStringLiteral("Wörterbuch bereinigen"), kRightLeft, 7450, 5000);
    connect(m_cmd_sperren, &LabelButton::clicked, this, &frm_db::cmd_sperren_click);
    connect(m_cmd_freigeben, &LabelButton::clicked, this, &frm_db::cmd_freigeben_click);
    connect(m_cmd_bereinigen, &LabelButton::clicked, this, &frm_db::cmd_bereinigen_click);

    m_lbl_sperrhinweis = new PlainLabel(this);
    m_lbl_sperrhinweis->setObjectName(QStringLiteral("lbl_sperrhinweis"));
    m_lbl_sperrhinweis->setFont(arialFont(11));
    m_lbl_sperrhinweis->setWordWrap(true);
    m_lbl_sperrhinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lbl_sperrhinweis->setGeometry(tw(kRightLeft), tw(8150), tw(kRightWidth),
                                    tw(kRightTop + kRightHeight - 8150));
    whiteText(m_lbl_sperrhinweis);

    m_panel = {m_lbl_sperrliste, m_lst_sperrliste, m_txt_sperrwort,   m_cmd_sperren,
               m_cmd_freigeben,  m_cmd_bereinigen, m_lbl_sperrhinweis};
    for (QWidget* control : m_panel) control->hide();

    m_txt_neueswort->setFocus();
}

// The grid reads from the editor's rows: it goes first.
frm_db::~frm_db() {
    delete m_DataGrid1;
}

void frm_db::load() {
    sprache_oeffnen(QLatin1String(schema::kDeutsch));
}

void frm_db::leave() {
    m_editor->rows().close();
}

QString frm_db::db_sprache() const {
    return m_editor->db_sprache();
}

void frm_db::meldung(const QString& text, const QString& title, MsgIcon icon) {
    MsgRequest request;
    request.text = text;
    request.title = title;
    request.icon = icon;
    ctx.messages.ask(this, request);
}

void frm_db::sprache_oeffnen(const QString& sprache) {
    const data::Status opened = m_editor->open(sprache);
    m_DataGrid1->refresh();
    fillBlocklist();
    if (!opened) {
        meldung(QStringLiteral("Das Wörterbuch konnte nicht geöffnet werden.\n\n%1")
                    .arg(opened.error()),
                QStringLiteral("Wörterbuch"), MsgIcon::Exclamation);
    }
}

void frm_db::txt_neueswort_change(const QString& text) {
    m_editor->search(text);
}

void frm_db::cmd_eintrag_click() {
    const QString typed = m_txt_neueswort->text();
    // The box shows the word in upper case first; its search brings a stored word into view.
    m_txt_neueswort->setText(m_editor->convert(typed));
    DictionaryEditor::AddResult result = m_editor->add(typed);
    if (result.outcome == DictionaryEditor::AddOutcome::Blocked) {
        MsgRequest request;
        request.text = result.text;
        request.title = result.title;
        request.buttons = MsgButtons::YesNo;
        request.defaultButton = MsgAnswer::No;
        request.icon = MsgIcon::Exclamation;
        if (ctx.messages.ask(this, request) != MsgAnswer::Yes) {
            m_txt_neueswort->clear();
            return;
        }
        result = m_editor->addDespiteBlocklist(typed);
        fillBlocklist();
    }
    const bool refused = result.outcome == DictionaryEditor::AddOutcome::Refused ||
                         result.outcome == DictionaryEditor::AddOutcome::Failed;
    meldung(result.text, result.title, refused ? MsgIcon::Exclamation : MsgIcon::None);
    // An added or known word clears the box; a refused one stays there to be corrected.
    if (!refused)
        m_txt_neueswort->clear();
}

void frm_db::lbl_loeschen_click() {
    if (!m_editor->hasCurrent())
        return;
    MsgRequest request;
    request.text = QStringLiteral("Wollen Sie das Wort wirklich löschen?");
    request.buttons = MsgButtons::YesNo;
    request.icon = MsgIcon::Exclamation;
    request.defaultButton = MsgAnswer::No;
    if (ctx.messages.ask(this, request) != MsgAnswer::Yes)
        return;
    if (const data::Status deleted = m_editor->deleteCurrent(); !deleted) {
        meldung(QStringLiteral("Das Wort konnte nicht gelöscht werden.\n\n%1").arg(deleted.error()),
                QStringLiteral("Wörterbuch"), MsgIcon::Exclamation);
    }
}

void frm_db::cmd_importieren_click() {
    const QString file = ctx.fileDialogs.openFile(
        this, QStringLiteral("Wortliste importieren (ein Wort je Zeile)"), kTextFilter);
    if (file.isEmpty())
        return;
    const DictionaryEditor::Report report = m_editor->importList(file);
    m_DataGrid1->refresh();
    meldung(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
}

void frm_db::cmd_exportieren_click() {
    const QString suggested =
        QDir::home().filePath(QStringLiteral("%1-woerter.txt").arg(m_editor->db_sprache()));
    const QString file = ctx.fileDialogs.saveFile(this, QStringLiteral("Wörterbuch exportieren"),
                                                  suggested, kTextFilter);
    if (file.isEmpty())
        return;
    const DictionaryEditor::Report report = m_editor->exportTo(file);
    meldung(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
}

void frm_db::cmd_sperrliste_click() {
    showBlocklist(m_DataGrid1->isVisibleTo(this));
}

void frm_db::showBlocklist(bool shown) {
    m_DataGrid1->setVisible(!shown);
    for (QWidget* control : m_panel) control->setVisible(shown);
    m_cmd_sperrliste->setText(shown ? QStringLiteral("zurück zum Wörterbuch")
                                    : QStringLiteral("Sperrliste bearbeiten"));
    if (shown)
        m_txt_sperrwort->setFocus();
    else
        m_txt_neueswort->setFocus();
}

void frm_db::fillBlocklist() {
    const bool german = m_editor->db_sprache() == QLatin1String(schema::kDeutsch);
    m_lbl_sperrliste->setText(german ? QStringLiteral("Sperrliste Deutsch")
                                     : QStringLiteral("Sperrliste Englisch"));
    const QSignalBlocker blocker(m_lst_sperrliste);
    m_lst_sperrliste->clear();
    const data::Status& status = m_editor->blocklistStatus();
    m_cmd_sperren->setEnabled(status.ok());
    m_cmd_freigeben->setEnabled(status.ok());
    m_cmd_bereinigen->setEnabled(status.ok());
    if (!status) {
        m_lbl_sperrhinweis->setText(
            QStringLiteral("Die Sperrliste konnte nicht gelesen werden: %1").arg(status.error()));
        return;
    }
    for (const data::BlocklistEntry& entry : m_editor->blocklist().entries()) {
        auto* item = new QListWidgetItem(entryCaption(entry), m_lst_sperrliste);
        item->setData(Qt::UserRole, entry.entry);
        if (entry.kind == data::BlocklistEntry::Kind::Added)
            item->setForeground(dark_style::kAccent);
        else if (entry.kind == data::BlocklistEntry::Kind::Lifted)
            item->setForeground(kLiftedText);
    }
    m_lbl_sperrhinweis->setText(
        QStringLiteral(
            "Gesperrte Wörter lässt ein Import aus, und die Bereinigung entfernt sie aus dem "
            "Wörterbuch. WORT* steht für alle Formen eines Wortes. Ihre Änderungen stehen in "
            "„%1-blocklist.txt“ im Spielordner.")
            .arg(m_editor->db_sprache()));
}

void frm_db::txt_sperrwort_change(const QString& text) {
    if (text.isEmpty())
        return;
    // Like the word box: the first entry that begins with the typed text comes into view.
    QString wanted = m_editor->convert(text.trimmed());
    if (wanted.endsWith(QLatin1Char('*')))
        wanted.chop(1);
    for (int row = 0; row < m_lst_sperrliste->count(); ++row) {
        QListWidgetItem* item = m_lst_sperrliste->item(row);
        if (item->data(Qt::UserRole).toString().startsWith(wanted)) {
            const QSignalBlocker blocker(m_lst_sperrliste);
            m_lst_sperrliste->setCurrentItem(item);
            m_lst_sperrliste->scrollToItem(item);
            return;
        }
    }
    m_lst_sperrliste->clearSelection();
}

void frm_db::lst_sperrliste_click() {
    const QListWidgetItem* item = m_lst_sperrliste->currentItem();
    if (!item)
        return;
    const QSignalBlocker blocker(m_txt_sperrwort);
    m_txt_sperrwort->setText(item->data(Qt::UserRole).toString());
}

void frm_db::cmd_sperren_click() {
    const DictionaryEditor::Report report = m_editor->block(m_txt_sperrwort->text());
    m_DataGrid1->refresh();
    fillBlocklist();
    meldung(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
    if (report.ok)
        m_txt_sperrwort->clear();
}

void frm_db::cmd_freigeben_click() {
    const DictionaryEditor::Report report = m_editor->lift(m_txt_sperrwort->text());
    fillBlocklist();
    meldung(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
    if (report.ok)
        m_txt_sperrwort->clear();
}

void frm_db::cmd_bereinigen_click() {
    bool needed = false;
    const DictionaryEditor::Report preview = m_editor->cleanPreview(needed);
    if (!needed) {
        meldung(preview.text, preview.title, preview.ok ? MsgIcon::None : MsgIcon::Exclamation);
        return;
    }
    MsgRequest request;
    request.text = preview.text;
    request.title = preview.title;
    request.buttons = MsgButtons::YesNo;
    request.defaultButton = MsgAnswer::No;
    request.icon = MsgIcon::Question;
    if (ctx.messages.ask(this, request) != MsgAnswer::Yes)
        return;
    const DictionaryEditor::Report report = m_editor->clean();
    m_DataGrid1->refresh();
    meldung(report.text, report.title, report.ok ? MsgIcon::None : MsgIcon::Exclamation);
}

void frm_db::cmd_anleitung_click() {
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_db);
}

void frm_db::lbl_ende_click() {
    ctx.host.quit();
}
