#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit2/Unit2.h"
#include "app/Unit3/Unit3.h"

int ProgramMain() {
    return RunApplication([] {
        Application->Initialize();
        Application->SetTitle(kAppTitle);
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(AboutBox);
        Application->Run();
    });
}
