#pragma once
// The real dialogs: QMessageBox, QFileDialog and QInputDialog, modal.
#include "platform/desktop/user_dialogs.h"

namespace orvo {

class QtUserDialogs : public UserDialogs {
public:
    DialogButton message(const MessageRequest& request) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;
    std::optional<double> askNumber(const NumberRequest& request) override;
};

} // namespace orvo
