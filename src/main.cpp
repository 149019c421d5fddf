// PLACEHOLDER: replaced by the terminal host.
#include "frame/run_program.h"

int main() { return 0; }
