// BRISEL: the program. Everything it shows lives in the App library.
#include "main_app_window.h"

int main(int argc, char **argv)
{
    return runnerMain(argc, argv);
}
