#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Throne Trouble runner");
    return 0;
}
