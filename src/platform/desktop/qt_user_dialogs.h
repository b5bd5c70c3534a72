#pragma once
// The real dialogs: QMessageBox and QFileDialog, modal.
#include "platform/desktop/user_dialogs.h"

namespace orvo {

class QtUserDialogs : public UserDialogs {
public:
    DialogButton message(const MessageRequest& request) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;
};

} // namespace orvo
