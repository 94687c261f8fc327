/*
 * Passes the process arguments to app::Main and returns its exit code.
 */
#include "app/game_app.h"

int main(int argc, char** argv) { return app::Main(argc, argv); }
