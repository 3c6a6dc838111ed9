#include "text_holder.h"

namespace wayfrel {

TextHolder::TextHolder(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Explicitly hidden: stays hidden when the window is shown.
    hide();
}

}  // namespace wayfrel
