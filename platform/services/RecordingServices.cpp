/*
 * Stores what the game asks of the network, dialogs, host and browser, and lets the caller supply
 * the replies. HTTP replies take two steps, complete() then poll(), while a dialog's answer() runs
 * its callback at once. Both address an entry by its position in the public vector, so entries
 * stay there once answered.
 */
#include "platform/Log.h"
#include "platform/services/Recording.h"
#include "platform/services/UrlPolicy.h"

namespace pf {

namespace {

// The first `maxChars` UTF-8 characters of `text` (all of it for 0 or less).
std::string firstChars(const std::string& text, int maxChars) {
    if (maxChars <= 0) return text;
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes have the form 10xxxxxx and do not start a character. With "aéb"
        // (bytes 61 C3 A9 62) and a limit of 2, the cut comes at index 3, which keeps é whole.
        bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && chars++ == maxChars) return text.substr(0, i);
    }
    return text;
}

}  // namespace

void RecordingHttp::get(const std::string& url, const std::string& tag, Callback done) {
    Request& request = requests.emplace_back();
    request.url = url;
    request.tag = tag;
    request.done = std::move(done);
}

bool RecordingHttp::complete(std::size_t index, HttpResponse response) {
    if (index >= requests.size() || requests[index].completed) {
        pf::log("RecordingHttp: no open request %zu to complete", index);
        return false;
    }
    // Marked here, not on delivery, so a second complete() before the next poll() is refused.
    requests[index].completed = true;
    m_ready.push_back({index, std::move(response)});
    return true;
}

void RecordingHttp::poll() {
    std::vector<Completion> ready;
    // Emptied before the callbacks run, so an answer they queue waits for the next poll() and does
    // not disturb this loop.
    ready.swap(m_ready);
    for (const Completion& c : ready) {
        // Copy: the callback may send new requests and grow the vector.
        Request request = requests[c.index];
        if (request.done) request.done(request.tag, c.response);
    }
}

void RecordingDialogs::messageBox(const std::string& message, const std::string& title) {
    messages.push_back({message, title});
}

void RecordingDialogs::textInput(const std::string& title, const std::string& initial, int maxLength,
                                 InputDone done) {
    Input& input = inputs.emplace_back();
    input.title = title;
    input.initial = initial;
    input.maxLength = maxLength;
    input.done = std::move(done);
}

bool RecordingDialogs::answer(std::size_t index, bool ok, const std::string& text) {
    if (index >= inputs.size() || inputs[index].answered) {
        pf::log("RecordingDialogs: no open input %zu to answer", index);
        return false;
    }
    // Set before the callback, which may itself call answer() or open another input; the callback
    // is copied out because inputs can then reallocate.
    inputs[index].answered = true;
    InputDone done = inputs[index].done;
    if (done) done(ok, firstChars(text, inputs[index].maxLength));
    return true;
}

bool RecordingHostRuntime::callStaticVoid(const std::string& classPath, const std::string& method,
                                          const std::string& signature, const int* intArg) {
    Call call;
    call.classPath = classPath;
    call.method = method;
    call.signature = signature;
    // Left empty when no argument was passed, which keeps that case apart from a passed 0.
    if (intArg) call.intArg = *intArg;
    call.found = !allMissing && missingMethods.count(method) == 0;
    calls.push_back(call);
    return call.found;
}

void RecordingTextInput::start(float x, float y, float w, float h) {
    TextInput::start(x, y, w, h);
    ++starts;
    box = {x, y, w, h};
}

void RecordingTextInput::stop() {
    TextInput::stop();
    ++stops;
}

void RecordingUrlOpener::openUrl(const std::string& url) {
    if (isOpenableUrl(url)) opened.push_back(url);
}

}  // namespace pf
