#include "editor/frm_db.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "data/rowset_model.h"
#include "data/schema.h"
#include "editor/dictionary_editor.h"
#include "ui/dark_style.h"
#include "ui/data_grid_widget.h"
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
}  // namespace

frm_db::frm_db(ScreenContext& context)
    : Screen(context, ScreenId::frm_db, QStringLiteral("Pelunar - Datenbank erweitern")),
      m_editor(std::make_unique<DictionaryEditor>(context.data)) {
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

    m_DataGrid1 =
        new DataGridWidget(m_editor->rows(), new data::RowSetModel(m_editor->rows()), this);
    m_DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    m_DataGrid1->setFont(arialFont(12));
    m_DataGrid1->setGeometry(tw(6000), tw(900), tw(8400), tw(9900));
    dark_style::darkGrid(m_DataGrid1);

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
    const DictionaryEditor::AddResult result = m_editor->add(typed);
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

void frm_db::cmd_anleitung_click() {
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_db);
}

void frm_db::lbl_ende_click() {
    ctx.host.quit();
}
