#pragma once

namespace bt {

// Animator and ClipPlayer, with the fields scene files may set.
void RegisterAnimComponents();

}  // namespace bt
