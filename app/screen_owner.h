#pragma once

#include <QPointer>
#include <functional>
#include <map>

#include "ui/screen.h"
#include "ui/screen_host.h"

// Creates, shows, hides and destroys the ten screens. A screen that does not exist is created
// (and its load() run) when it is shown or loaded; closing destroys it. Each exists at most once.
class ScreenOwner : public ScreenHost {
  public:
    ScreenOwner() = default;
    // The context every screen is created with; set once, before the first screen is made.
    void setContext(ScreenContext& context) { m_context = &context; }
    ~ScreenOwner() override;

    Screen* show(ScreenId id) override;
    Screen* load(ScreenId id) override;
    void hide(ScreenId id) override;
    void close(ScreenId id) override;
    Screen* find(ScreenId id) const override;
    void quit() override;

    void neuladen() override;
    void workaround() override;
    void clearShortcutLabel(bool checkKey) override;

    // What quit() does after closing every screen (the application ends its event loop).
    void setQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }
    bool quitRequested() const { return m_quitRequested; }

    template <class T>
    T* screen(ScreenId id) const {
        return qobject_cast<T*>(find(id));
    }

  private:
    Screen* create(ScreenId id);

    ScreenContext* m_context = nullptr;
    std::map<ScreenId, QPointer<Screen>> m_screens;
    std::function<void()> m_quitHandler;
    bool m_quitRequested = false;
};
