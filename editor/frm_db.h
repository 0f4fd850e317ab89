#pragma once

#include <memory>
#include <vector>

#include "ui/message_boxes.h"
#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class LabelButton;
class DataGridWidget;
class DictionaryEditor;

// The dictionary editor ("Creator-Mode"): look through the German or English dictionary, add
// and delete words. Typing in the word box searches the list by prefix; the grid's selected row
// is the word the editor acts on. Every change is in the file before its message shows.
//
// Beyond that the teacher imports a class word list from a file and exports the dictionary,
// and edits the school blocklist of the language in a panel shown in place of the grid
// ("Sperrliste bearbeiten"): block a word or stem, lift one, clean the dictionary. A word on
// the blocklist is added only after the teacher confirms it, and then stays lifted.
class frm_db : public Screen {
    Q_OBJECT
  public:
    explicit frm_db(ScreenContext& context);
    ~frm_db() override;
    void load() override;
    void leave() override;

    // The language being edited: "deutsch" or "english".
    QString db_sprache() const;

  private:
    void openLanguage(const QString& sprache);
    void txt_neueswort_Change(const QString& text);
    void cmd_eintrag_Click();
    void lbl_loeschen_Click();
    void cmd_importieren_Click();
    void cmd_exportieren_Click();
    void cmd_sperrliste_Click();
    void cmd_sperren_Click();
    void cmd_freigeben_Click();
    void cmd_bereinigen_Click();
    void txt_sperrwort_Change(const QString& text);
    void lst_sperrliste_Click();
    void cmd_anleitung_Click();
    void lbl_ende_Click();
    void tell(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None);
    // Asks a yes/no question whose default is No; true when the teacher chose Yes.
    bool confirm(const QString& text, const QString& title, MsgIcon icon);

    // Shows the blocklist panel in place of the grid, or the grid again.
    void showBlocklist(bool shown);
    // Fills the panel from the editor's blocklist of the open language.
    void fillBlocklist();

    std::unique_ptr<DictionaryEditor> m_editor;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txt_neueswort = nullptr;
    LabelButton* cmd_eintrag = nullptr;
    LabelButton* lbl_loeschen = nullptr;
    LabelButton* cmd_importieren = nullptr;
    LabelButton* cmd_exportieren = nullptr;
    LabelButton* cmd_sperrliste = nullptr;
    DataGridWidget* DataGrid1 = nullptr;
    LabelButton* cmd_anleitung = nullptr;
    LabelButton* lbl_ende = nullptr;

    // The blocklist panel.
    QLabel* lbl_sperrliste = nullptr;
    QListWidget* lst_sperrliste = nullptr;
    QLineEdit* txt_sperrwort = nullptr;
    LabelButton* cmd_sperren = nullptr;
    LabelButton* cmd_freigeben = nullptr;
    LabelButton* cmd_bereinigen = nullptr;
    QLabel* lbl_sperrhinweis = nullptr;
    std::vector<QWidget*> m_panel;
};
