/*
 * Runs a queue with one consumer thread: Save reserves a name and queues a copy of the snapshot,
 * and run() takes the jobs in order and writes each with the mutex released. The mutex guards the
 * queue, the reserved names and both flags.
 */
#include "workplace/snapshot_writer.h"

#include "workplace/snapshot_files.h"

#include <QDir>
#include <QFileInfo>

namespace orvo {

// m_thread is declared last, so the mutex, the queue and the flags exist before run() uses them.
SnapshotWriter::SnapshotWriter(QObject* parent) : QObject(parent), m_thread([this] { run(); }) {}

SnapshotWriter::~SnapshotWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

QString SnapshotWriter::Save(const QString& folder, int index, const Snapshot& snapshot)
{
    std::lock_guard lock(m_mutex);
    const QString fileName = ChooseSnapshotFile(folder, index, [this](const QString& name) {
        return m_reserved.contains(name) || QFileInfo::exists(name);
    });
    m_reserved.insert(fileName);
    m_jobs.push_back(Job{folder, fileName, snapshot});
    m_wake.notify_all();
    return fileName;
}

void SnapshotWriter::WaitForAll()
{
    std::unique_lock lock(m_mutex);
    // The job being written has already left the queue, so an empty queue alone does not mean
    // idle.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void SnapshotWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, and everything queued is written
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        write(job);
        lock.lock();
        // Released only after the write: a finished file is now found on disk by Save, and a
        // failed name may be used again.
        m_reserved.remove(job.fileName);
        m_busy = false;
        m_idle.notify_all();
    }
}

void SnapshotWriter::write(const Job& job)
{
    if (!QDir().mkpath(job.folder)) {
        emit Failed(job.fileName, QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(job.folder)));
        return;
    }
    const QString reason = WriteSnapshotFile(job.fileName, job.snapshot);
    if (reason.isEmpty())
        emit Written(job.fileName);
    else
        emit Failed(job.fileName, reason);
}

} // namespace orvo
