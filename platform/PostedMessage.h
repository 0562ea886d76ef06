// Platform-internal: the event that carries a message posted with
// TApplication::PostMessage to the widget of its control.
#pragma once

#include <QEvent>

#include <cstdint>

namespace plat {

// A message posted with TApplication::PostMessage.
struct PostedMessage : QEvent {
    static QEvent::Type Kind()
    {
        static const QEvent::Type kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    PostedMessage(unsigned msg, std::intptr_t w, std::intptr_t l) : QEvent(Kind()), Msg(msg), WParam(w), LParam(l) {}
    unsigned Msg;
    std::intptr_t WParam, LParam;
};

}   // namespace plat
