// The host does its fetches on threads of its own; their answers wait here,
// under a lock, until the frame thread's poll hands them to the game.

#include "phone/CXPhoneServices.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "host/CXGameInBilling.h"
#include "host/CXJniRuntime.h"
#include "phone/CXPhoneJava.h"
#include "platform/Log.h"
#include "platform/services/Clocks.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/GlTextureCache.h"
#include "platform/services/Recording.h"
#include "platform/services/UrlPolicy.h"

namespace CXPhoneServices {

namespace {

constexpr std::size_t kMaxBodyBytes = 4 * 1024 * 1024;  // as the desktop's HTTP service

struct Answer {
    int request = 0;
    pf::HttpResponse response;
};

std::mutex g_answerMutex;
std::vector<Answer> g_answers;
// Request numbers never repeat in the process, so a late answer to a
// stopped run's request cannot reach the next run.
int g_nextRequest = 1;

class PhoneText : public pf::TextRasterizer {
public:
    bool render(const std::string& fontPath, int pointSize, const std::string& utf8, int outline,
                pf::Bitmap& out) override {
        return renderAligned(fontPath, pointSize, utf8, outline, pf::TextAlign::Left, out);
    }
    bool renderAligned(const std::string& fontPath, int pointSize, const std::string& utf8, int outline,
                       pf::TextAlign align, pf::Bitmap& out) override {
        out = pf::Bitmap{};
        if (utf8.empty()) return true;
        return CXPhoneJava::RenderText(pf::Director::get().files().fullPath(fontPath), pointSize, utf8, outline,
                                       align, out);
    }
};

class PhoneHttp : public pf::Http {
public:
    ~PhoneHttp() override {
        // Answers of this run's requests must not reach the next run.
        std::lock_guard<std::mutex> lock(g_answerMutex);
        g_answers.clear();
    }

    void get(const std::string& url, const std::string& tag, Callback done) override {
        const int request = g_nextRequest++;
        m_pending.emplace(request, Pending{tag, std::move(done)});
        if (!pf::isFetchableUrl(url) || !CXPhoneJava::Fetch(url, request)) Fetched(request, 0, {});
    }

    void poll() override {
        std::vector<Answer> answers;
        {
            std::lock_guard<std::mutex> lock(g_answerMutex);
            answers.swap(g_answers);
        }
        for (Answer& answer : answers) {
            auto found = m_pending.find(answer.request);
            if (found == m_pending.end()) continue;
            Pending pending = std::move(found->second);
            m_pending.erase(found);
            if (pending.done) pending.done(pending.tag, answer.response);
        }
    }

private:
    struct Pending {
        std::string tag;
        Callback done;
    };
    std::map<int, Pending> m_pending;
};

// The host's message box; a text-input box is not offered (the game draws
// its own edit box), so it answers "cancel" on the next poll.
class PhoneDialogs : public pf::Dialogs {
public:
    void messageBox(const std::string& message, const std::string& title) override {
        CXPhoneJava::ShowMessage(title, message);
    }
    void textInput(const std::string& title, const std::string&, int, InputDone done) override {
        pf::log("PhoneDialogs: no text-input box on the phone (%s); answered as cancelled", title.c_str());
        m_cancelled.push_back(std::move(done));
    }
    void poll() override {
        std::vector<InputDone> cancelled;
        cancelled.swap(m_cancelled);
        for (InputDone& done : cancelled)
            if (done) done(false, {});
    }

private:
    std::vector<InputDone> m_cancelled;
};

class PhoneUrls : public pf::UrlOpener {
public:
    void openUrl(const std::string& url) override {
        if (pf::isOpenableUrl(url)) CXPhoneJava::OpenUrl(url);
    }
};

}  // namespace

pf::Services Make(const std::string& dataDir, const std::string& saveDir) {
    pf::Services s;
    s.files = std::make_unique<pf::DirFileSystem>(dataDir, saveDir);
    s.audio = std::make_unique<pf::RecordingAudio>();
    s.text = std::make_unique<PhoneText>();
    s.textures = std::make_unique<pf::GlTextureCache>(*s.files, &CXPhoneJava::DecodeImage);
    s.http = std::make_unique<PhoneHttp>();
    s.dialogs = std::make_unique<PhoneDialogs>();
    s.clock = std::make_unique<pf::SystemClock>();
    // JNI_OnLoad's runtime; a game started again in the same process (the
    // activity made anew) finds it gone with the last run's services.
    s.host = std::move(pf::Director::get().services().host);
    if (!s.host && CXPhoneJava::Vm()) {
        auto runtime = std::make_unique<CXJniRuntime>(CXPhoneJava::Vm());
        runtime->PreloadClass(CXGameInBilling::kHostClass);
        s.host = std::move(runtime);
    }
    if (!s.host) {
        pf::log("CXPhoneServices: no Java VM; the host's store and ads are not reached");
        s.host = std::make_unique<pf::RecordingHostRuntime>();
    }
    s.urls = std::make_unique<PhoneUrls>();
    s.textInput = std::make_unique<pf::TextInput>();
    return s;
}

void Fetched(int request, int status, std::string body) {
    Answer answer;
    answer.request = request;
    answer.response.status = status;
    if (body.size() > kMaxBodyBytes) {
        pf::log("PhoneHttp: answer of %zu bytes refused (at most %zu)", body.size(), kMaxBodyBytes);
        answer.response.status = 0;
    } else {
        answer.response.body = std::move(body);
    }
    answer.response.success = answer.response.status >= 200 && answer.response.status < 300;
    std::lock_guard<std::mutex> lock(g_answerMutex);
    g_answers.push_back(std::move(answer));
}

}  // namespace CXPhoneServices
