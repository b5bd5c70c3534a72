#pragma once
// Saves snapshots without making the user interface wait for the disk.
//
// The file name is chosen at once, on the caller's thread and in the order the snapshots were
// taken: past every file on disk and every file still being written, so two quick snapshots never
// pick one name. Making the folder, encoding and writing happen on the writer's own thread, one
// snapshot after the other. Every write ends in `Written` or `Failed` (delivered to the thread the
// receiver lives in); a snapshot is never dropped silently. The destructor finishes what is
// queued, so nothing taken before the program ends is lost.
#include "workplace/snapshot.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace orvo {

class SnapshotWriter : public QObject {
    Q_OBJECT

public:
    explicit SnapshotWriter(QObject* parent = nullptr);
    ~SnapshotWriter() override;
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // Queues the snapshot at list `index` for the folder (made with its parents if missing) and
    // returns the file it will be written to.
    QString Save(const QString& folder, int index, const Snapshot& snapshot);
    // Blocks until every queued snapshot is written or has failed.
    void WaitForAll();

signals:
    void Written(const QString& fileName);
    void Failed(const QString& fileName, const QString& reason);

private:
    struct Job {
        QString folder;
        QString fileName;
        Snapshot snapshot;
    };
    void run();
    void write(const Job& job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    QSet<QString> m_reserved; // chosen, not yet on disk
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace orvo
