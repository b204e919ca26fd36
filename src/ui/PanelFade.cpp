#include "ui/PanelFade.h"

namespace ui {

int PanelFade::returnType = -100;

}  // namespace ui
