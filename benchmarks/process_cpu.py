"""The CPU time of whole processes, every thread counted, from /proc/PID/task/*/schedstat.

A thread that ends keeps the time it had when it was last read, so read often."""
import glob


class ProcessCpu:
    def __init__(self, pids):
        self.pids = list(pids)
        self.known = [{} for _ in self.pids]  # per process, each thread's last time read
        self.totals = [0] * len(self.pids)
        self.sample()  # every thread's time so far belongs to no sample

    def sample(self):
        """Nanoseconds on a CPU so far, one total a process."""
        for k, pid in enumerate(self.pids):
            for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
                try:
                    now = int(open(path).read().split()[0])
                except (OSError, ValueError, IndexError):
                    continue  # ended: what it did before counts already
                tid = path.split("/")[4]
                self.totals[k] += now - self.known[k].get(tid, 0)
                self.known[k][tid] = now
        return list(self.totals)
