/*
 * Queues text events from start to stop until take empties the queue; push drops events while
 * inactive, and stop discards those waiting.
 */
#include "platform/Services.h"

namespace pf {

void TextInput::start(float, float, float, float) {
    m_active = true;
}

void TextInput::stop() {
    m_active = false;
    m_events.clear();
}

void TextInput::push(TextInputEvent event) {
    if (m_active) m_events.push_back(std::move(event));
}

std::vector<TextInputEvent> TextInput::take() {
    std::vector<TextInputEvent> events;
    events.swap(m_events);
    return events;
}

}  // namespace pf
