ardour {
	["type"]    = "dsp",
	name        = "Brisklow Test Event Log",
	category    = "Utility",
	license     = "MIT",
	author      = "Brisklow",
	description = [[Logs every MIDI event it is handed, in the order it is handed, with its transport sample, for the session script to read from the shared memory.]]
}

-- Shared memory: [0] the number of events logged, then four integers per event: the transport
-- sample, the status byte and the two data bytes (-1 where the event has none).
local capacity = 4096

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_init (rate)
	self:shmem ():allocate (1 + 4 * capacity)
	self:shmem ():atomic_set_int (0, 0)
end

function dsp_run (_, _, n_samples)
	local shm = self:shmem ()
	local n = shm:atomic_get_int (0)
	local log = shm:to_int (1):array ()
	local block_start = Session:transport_sample ()
	for _, e in ipairs (midiin) do
		if n == capacity then break end
		local d = e.data
		local at = n * 4
		log[at + 1] = block_start + e.time - 1
		log[at + 2] = d[1] or -1
		log[at + 3] = d[2] or -1
		log[at + 4] = d[3] or -1
		n = n + 1
	end
	shm:atomic_set_int (0, n)
end
