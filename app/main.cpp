#include "app/Program.h"
#include "app/Unit1.h"
#include "app/Unit2/Unit2.h"
#include "app/Unit3/Unit3.h"

int ProgramMain() {
    // One copy at a time: a second start calls the running copy forward and ends, touching nothing.
    if (plat::IInstances *instances = plat::Current().instances;
        instances && !instances->ClaimFirstCopy(kAppTitle)) {
        instances->CallFirstCopy(kComeForwardMessage);
        return 0;
    }
    return RunApplication([] {
        Application->Initialize();
        Application->SetTitle(kAppTitle);
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(AboutBox);
        Application->Run();
    });
}
