ardour {
	["type"]    = "dsp",
	name        = "Brisklow Test Tone",
	category    = "Utility",
	license     = "MIT",
	author      = "Brisklow",
	description = [[Mode 0 writes a tone into both channels; mode 1 compares both channels with the tone, sample for sample, and counts what it checked and what differed.]]
}

-- Shared memory (mode 1): [0] samples checked, [1] samples that differed, [2] the first sample
-- that differed (-1 while none did).

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_params ()
	return { { ["type"] = "input", name = "Mode", min = 0, max = 1, default = 0, integer = true } }
end

local rate

function dsp_init (r)
	rate = r
	self:shmem ():allocate (3)
	self:shmem ():atomic_set_int (0, 0)
	self:shmem ():atomic_set_int (1, 0)
	self:shmem ():atomic_set_int (2, -1)
end

-- A 441 Hz tone on the left, 662 Hz on the right, in steps of 2^-15: exact in single precision,
-- so any change to a sample shows.
local function tone (channel, n)
	local hz = channel == 1 and 441 or 662
	return math.floor (16384 * math.sin (2 * math.pi * hz * n / rate)) / 32768
end

function dsp_run (ins, outs, n_samples)
	local checking = CtrlPorts:array ()[1] > 0
	local shm = self:shmem ()
	local differed = 0
	local first = -1
	-- The transport's sample, the same for both instances in a cycle however long each has run.
	local clock = Session:transport_sample ()
	for c = 1, 2 do
		local out = outs[c]:array ()
		local input = ins[c]:array ()
		for i = 1, n_samples do
			local expected = tone (c, clock + i - 1)
			if checking then
				if input[i] ~= expected then
					differed = differed + 1
					if first < 0 then first = clock + i - 1 end
				end
				out[i] = input[i]
			else
				out[i] = expected
			end
		end
	end
	if checking then
		shm:atomic_set_int (0, shm:atomic_get_int (0) + 2 * n_samples)
		shm:atomic_set_int (1, shm:atomic_get_int (1) + differed)
		if first >= 0 and shm:atomic_get_int (2) < 0 then shm:atomic_set_int (2, first) end
	end
end
