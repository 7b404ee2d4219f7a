#include "game/app/Entry.h"
#include "game/app/GameApplication.h"

int main() {
    GameApplication app;
    return runApplication(app);
}
