// The static facades (Time, Application, Screen, QualitySettings, SceneManager) over the current
// engine.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>  // Required for: EM_ASM (links open in a new browser tab)
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#if !defined(__EMSCRIPTEN__)
// Forwards static calls to whichever engine is current, so game code can read clocks, settings and
// scenes without holding an engine. Nothing is kept here: each call looks the engine up again, and
// a test that makes a fresh engine gets fresh values. Screen sizes and the quality level take one
// more hop, through the platform settings. Quitting and scene loading only leave a request, which
// the engine acts on in its frame. Opening a link does real work here: the link is checked first,
// then recorded, handed to the browser or given to a separate process.
extern char** environ;
#endif

namespace engine {

// During a fixed step this gives the fixed delta instead of the frame's scaled one, so the same
// movement code works in FixedUpdate and Update.
float Time::DeltaTime() { return Engine::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().UnscaledDeltaTime(); }
// The engine counts in double and the result is narrowed to float, so fine steps fade in long
// runs: past 131072 seconds, neighbouring floats are 1/64 s apart.
float Time::TimeSinceStart() { return static_cast<float>(Engine::Current().ScaledTime()); }
float Time::RealtimeSinceStartup() { return static_cast<float>(Engine::Current().RealTime()); }
float Time::UnscaledTime() { return static_cast<float>(Engine::Current().RealTime()); }
float Time::FixedDeltaTime() { return Engine::Current().FixedDelta(); }
void Time::SetFixedDeltaTime(float seconds) { Engine::Current().SetFixedDelta(seconds); }
float Time::MaximumDeltaTime() { return Engine::Current().MaximumDelta(); }
float Time::TimeScale() { return Engine::Current().TimeScale(); }
// A negative scale is stored as 0, which pauses scaled time.
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
uint64_t Time::FrameCount() { return Engine::Current().FrameCount(); }

// Returns a reference, so a write through it, as in SetQualityLevel, changes the engine's own
// settings.
PlatformSettings& Application::Settings() { return Engine::Current().Settings(); }
bool Application::IsDebugBuild() { return Settings().isDebugBuild; }
NetworkReachability Application::InternetReachability() { return Settings().internetReachability; }
int Application::SystemMemorySize() { return Settings().systemMemorySizeMb; }
RuntimePlatform Application::Platform() { return Settings().platform; }
bool Application::IsMobilePlatform() {
    return Platform() == RuntimePlatform::Android || Platform() == RuntimePlatform::IPhonePlayer;
}
// Only raises a flag, so the caller's code carries on; QuitRequested turns true at once, while
// IsQuitting reports a separate, later state.
void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::IsQuitting() { return Engine::Current().IsQuitting(); }
bool Application::QuitRequested() { return Engine::Current().QuitRequested(); }

namespace {

// An http or https link with a host: "scheme://[user@]host[:port][/path][?query][#fragment]".
// No control characters (a NUL would cut the link short, CR or LF would start another line of
// whatever the opener passes it to) and no spaces in the host.
bool IsWebLink(const std::string& url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    size_t rest = 0;
    for (const char* scheme : {"http://", "https://"}) {
        const size_t n = std::char_traits<char>::length(scheme);
        if (url.size() >= n && std::equal(scheme, scheme + n, url.begin(), [](char s, char u) {
                return s == std::tolower(static_cast<unsigned char>(u));
            }))
            rest = n;
    }
    if (rest == 0) return false;
    std::string authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    // Handled apart because the colons inside the brackets belong to the address and must not be
    // taken for the start of a port.
    if (!host.empty() && host[0] == '[') {  // an IPv6 address
        const size_t close = host.find(']');
        if (close == std::string::npos || close == 1) return false;
        // The first character that is not a hex digit, colon or dot must be the closing bracket
        // itself.
        if (host.find_first_not_of("0123456789abcdefABCDEF:.", 1) != close) return false;
        authority.erase(0, close + 1);
        host.clear();
    } else {
        // Splits at the first colon: "a.b:80" gives the port part ":80" and the host "a.b", while
        // ":80" alone leaves an empty host and is refused.
        authority = host.find(':') == std::string::npos ? "" : host.substr(host.find(':'));
        host.resize(host.size() - authority.size());
        if (host.empty()) return false;
        // Bytes from 0x80 up are let through, so host names written in UTF-8 are accepted.
        for (unsigned char c : host)
            if (!std::isalnum(c) && c != '-' && c != '.' && c != '_' && c != '~' && c != '%' && c < 0x80) return false;
    }
    // What is left is the port: nothing, or ':' and digits.
    if (authority.empty()) return true;
    // A lone ":" is refused, and so is text straight after an IPv6 bracket, as in "[::1]x".
    return authority[0] == ':' && authority.size() > 1 && authority.find_first_not_of("0123456789", 1) == std::string::npos;
}

}  // namespace

bool Application::OpenURL(const std::string& url) {
    if (!IsWebLink(url)) {
        Log::Warning("Refused to open '" + url + "': only http and https links with a host are opened");
        return false;
    }
    Engine& e = Engine::Current();
    // A headless run starts no browser; the link is only recorded and logged, and the call still
    // counts as a success.
    if (e.Settings().headless) {
        e.OpenedUrls().push_back(url);
        Log::Info("Open URL: " + url);
        return true;
    }
#if defined(__EMSCRIPTEN__)
    // The browser opens it in a new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
#else
    // Started directly, without a shell, so nothing in the link is interpreted.
    pid_t pid = 0;
    // The list must end in a null pointer, which is how the spawn call finds its length.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    // posix_spawnp returns the error number itself, so the message is built from rc and not from
    // errno.
    if (rc != 0) {
        Log::Warning("Could not start the browser for " + url + ": " + std::strerror(rc));
        return false;
    }
    // Recorded only once the opener has started; its exit status is not looked at, so true does
    // not promise that a page appeared.
    e.OpenedUrls().push_back(url);
    // The opener may wait for the browser it starts, so it is reaped apart from the frame.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so it is repeated on EINTR; any other result ends the
        // thread.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

const std::vector<std::string>& Application::OpenedUrls() { return Engine::Current().OpenedUrls(); }

int Screen::Width() { return Application::Settings().screenWidth; }
int Screen::Height() { return Application::Settings().screenHeight; }
float Screen::Dpi() { return Application::Settings().screenDpi; }
int Screen::SleepTimeout() { return Engine::Current().SleepTimeout(); }
// SleepTimeout() hands out a reference to the engine's field, so this assignment changes the
// engine.
void Screen::SetSleepTimeout(int value) { Engine::Current().SleepTimeout() = value; }

int QualitySettings::GetQualityLevel() { return Application::Settings().qualityLevel; }
void QualitySettings::SetQualityLevel(int level) { Application::Settings().qualityLevel = level; }

int SceneManager::AddScene(const std::string& name, Builder builder) {
    auto& list = Engine::Current().BuildList();
    list.push_back({name, std::move(builder)});
    // The build index is the position in the list, so the order of the AddScene calls decides it:
    // the first scene added to an empty list gets 0, the one Boot starts by default.
    return static_cast<int>(list.size()) - 1;
}
void SceneManager::ClearBuildList() { Engine::Current().BuildList().clear(); }
int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(Engine::Current().BuildList().size()); }
SceneInfo SceneManager::GetActiveScene() {
    Engine& e = Engine::Current();
    int i = e.ActiveSceneIndex();
    // The active index starts at -1, so a default SceneInfo comes back until a scene becomes
    // active.
    if (i < 0) return {};
    return {i, e.BuildList()[i].name};
}
SceneInfo SceneManager::GetSceneByBuildIndex(int index) {
    auto& list = Engine::Current().BuildList();
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return {index, list[index].name};
}
// Only asks for the load; the running frame finishes with the present scene.
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestLoad(buildIndex); }
void SceneManager::LoadScene(const std::string& name) {
    auto& list = Engine::Current().BuildList();
    // Names need not be unique: the first scene added under a name wins, and later ones can be
    // reached only by index.
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].name == name) return LoadScene(static_cast<int>(i));
    Log::Error("Cannot load scene '" + name + "': it is not in the build list");
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::Current().RequestLoadAsync(buildIndex);
}
void SceneManager::SetBackgroundLoadFrames(int frames) { Engine::Current().BackgroundLoadFrames() = frames; }

}  // namespace engine
