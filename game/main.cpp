#include "game/app/Entry.h"
#include "game/app/GameApplication.h"

int main() {
    enterProgramFolder();
    if (!usePlayerFolders())
        return 1;
    GameApplication app;
    return runApplication(app);
}
