#include "app/screen_owner.h"

#include "app/frm_anleitung.h"
#include "editor/frm_db.h"
#include "editor/frm_login.h"
#include "game/frm_lade.h"
#include "game/frm_main.h"
#include "results/frm_highscore.h"
#include "results/frm_sieger.h"
#include "setup/frm_einstellungen.h"
#include "setup/frm_spielerauswahl.h"
#include "setup/frm_tasten.h"

ScreenOwner::~ScreenOwner() {
    for (auto& [id, screen] : m_screens) {
        if (screen) {
            screen->leave();
            delete screen.data();
        }
    }
}

Screen* ScreenOwner::create(ScreenId id) {
    switch (id) {
        case ScreenId::frm_anleitung:
            return new frm_anleitung(*m_context);
        case ScreenId::frm_einstellungen:
            return new frm_einstellungen(*m_context);
        case ScreenId::frm_tasten:
            return new frm_tasten(*m_context);
        case ScreenId::frm_spielerauswahl:
            return new frm_spielerauswahl(*m_context);
        case ScreenId::frm_main:
            return new frm_main(*m_context);
        case ScreenId::frm_lade:
            return new frm_lade(*m_context);
        case ScreenId::frm_sieger:
            return new frm_sieger(*m_context);
        case ScreenId::frm_highscore:
            return new frm_highscore(*m_context);
        case ScreenId::frm_login:
            return new frm_login(*m_context);
        case ScreenId::frm_db:
            return new frm_db(*m_context);
    }
    return nullptr;
}

Screen* ScreenOwner::find(ScreenId id) const {
    const auto it = m_screens.find(id);
    return it == m_screens.end() ? nullptr : it->second.data();
}

Screen* ScreenOwner::load(ScreenId id) {
    if (Screen* existing = find(id))
        return existing;
    Screen* screen = create(id);
    m_screens[id] = screen;
    screen->load();
    // The load handler may already have closed the screen again.
    return find(id);
}

Screen* ScreenOwner::show(ScreenId id) {
    Screen* screen = load(id);
    if (screen) {
        screen->show();
        screen->raise();
        screen->activateWindow();
    }
    return screen;
}

void ScreenOwner::hide(ScreenId id) {
    if (Screen* screen = find(id))
        screen->hide();
}

void ScreenOwner::close(ScreenId id) {
    const auto it = m_screens.find(id);
    if (it == m_screens.end())
        return;
    QPointer<Screen> screen = it->second;
    m_screens.erase(it);
    if (!screen)
        return;
    screen->leave();
    screen->hide();
    // The screen may be closing itself from one of its own handlers: delete it once that
    // handler has returned.
    screen->deleteLater();
}

void ScreenOwner::quit() {
    m_quitRequested = true;
    std::vector<ScreenId> ids;
    for (const auto& entry : m_screens) ids.push_back(entry.first);
    for (ScreenId id : ids) close(id);
    if (m_quitHandler)
        m_quitHandler();
}

void ScreenOwner::neuladen() {
    if (auto* menu = screen<frm_anleitung>(ScreenId::frm_anleitung))
        menu->neuladen();
}

void ScreenOwner::workaround() {
    if (auto* settings = screen<frm_einstellungen>(ScreenId::frm_einstellungen))
        settings->workaround();
}

void ScreenOwner::clearShortcutLabel(bool checkKey) {
    if (auto* settings = screen<frm_einstellungen>(ScreenId::frm_einstellungen)) {
        settings->clearShortcutLabel(checkKey);
    }
}
