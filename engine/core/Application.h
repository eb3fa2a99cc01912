#pragma once

#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

// The device and process settings the components read. Each is a setting that a test or the
// runner can change; defaults describe an online development machine. Main thread only.
struct PlatformSettings {
    bool isDebugBuild = true;
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int systemMemorySizeMb = 4096;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float screenDpi = 420;
    int qualityLevel = 2;
    RuntimePlatform platform = RuntimePlatform::Android;
    // Headless: URLs are recorded, not opened. Otherwise http(s) URLs start the desktop opener.
    bool headless = true;
};

class Application {
public:
    static PlatformSettings& Settings();
    static bool IsDebugBuild();
    static NetworkReachability InternetReachability();
    static int SystemMemorySize();
    static RuntimePlatform Platform();
    static bool IsMobilePlatform();

    // Asks the application to quit: at the end of this frame every component's quit moment runs,
    // then the host stops.
    static void Quit();
    static bool IsQuitting();
    static bool QuitRequested();

    // Opens a well-formed http or https URL with a host and no control characters (anything else
    // is refused with a warning, false). Headless: recorded. Otherwise xdg-open is started without
    // a shell and reaped when it exits; the link is recorded once it has started.
    static bool OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();
};

// Screen values (pixels, dots per inch) and the sleep time-out.
class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int Width();
    static int Height();
    static float Dpi();
    static int SleepTimeout();
    static void SetSleepTimeout(int value);
};

class QualitySettings {
public:
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
};

}  // namespace engine
