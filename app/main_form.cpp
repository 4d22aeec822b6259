#include "main_form.h"

wxFrame* main_form = nullptr;
