#include "game/app/Entry.h"
#include "game/app/GameApplication.h"

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer: Ogre's image codec (Codec_STBI) hands Ogre pixels it allocated with malloc,
// and Ogre frees them with delete[], a mismatch inside the system's libraries that would stop the
// game at its first texture. ASan's other checks stay on (and ASAN_OPTIONS still overrides).
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}
#endif

int main() {
    enterProgramFolder();
    GameApplication app;
    return runApplication(app);
}
