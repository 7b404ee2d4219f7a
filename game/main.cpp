#include "game/app/Entry.h"
#include "game/app/GameApplication.h"

int main() {
    enterProgramFolder();
    GameApplication app;
    return runApplication(app);
}
